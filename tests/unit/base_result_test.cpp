/*
 * Checks Result, which holds either a value or a failure with a text. Two small helpers build a
 * chain in which a failed step ends the sum and its text reaches the caller unchanged. The rest
 * covers the edges: empty texts, move-only values and reading the side that is not held.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>

#include "base/result.h"

namespace vimlo {
namespace {

Result<int> parseDigit(char c) {
    if (c < '0' || c > '9') {
        return Failure{std::string("not a digit: ") + c};
    }
    return c - '0';
}

// Hands a failure on and adds to a value, as the steps of start-up do.
Result<int> sumOfDigits(const std::string& text) {
    int sum = 0;
    for (const char c : text) {
        const Result<int> digit = parseDigit(c);
        if (!digit) {
            // "1x3" ends here at "x", so the 1 already added is dropped and "3" is not read.
            return digit.failure();
        }
        sum += *digit;
    }
    return sum;
}

TEST(Result, CarriesTheValueOrTheFailure) {
    struct Case {
        std::string text;
        bool ok;
        int sum;
        std::string error;
    };
    const Case cases[] = {
        {"", true, 0, ""},
        {"123", true, 6, ""},
        {"0", true, 0, ""},
        {"1x3", false, 0, "not a digit: x"},
        {"x", false, 0, "not a digit: x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Result<int> result = sumOfDigits(c.text);
        // ASSERT keeps the reads below on the side that is held, since reading the other side
        // throws.
        ASSERT_EQ(result.ok(), c.ok);
        EXPECT_EQ(static_cast<bool>(result), c.ok);
        if (c.ok) {
            EXPECT_EQ(result.value(), c.sum);
        } else {
            EXPECT_EQ(result.error(), c.error);
        }
    }
}

// The state does not hang on the text: an empty error still counts as a failure, also when there
// is no value to hold.
TEST(Result, FailureWithAnEmptyTextIsStillAFailure) {
    const Result<std::string> text = Failure{};
    EXPECT_FALSE(text.ok());
    EXPECT_EQ(text.error(), "");
    const Result<void> step = Failure{};
    EXPECT_FALSE(step.ok());
}

TEST(Result, EmptyValueIsASuccess) {
    const Result<std::string> text = std::string();
    ASSERT_TRUE(text.ok());
    EXPECT_EQ(*text, "");
    EXPECT_TRUE(succeeded().ok());
}

TEST(Result, MovesAValueThatCannotBeCopiedOut) {
    Result<std::unique_ptr<int>> made = std::make_unique<int>(7);
    ASSERT_TRUE(made);
    // Calling value() on an rvalue hands the pointer over, where a copy would not compile.
    const std::unique_ptr<int> taken = std::move(made).value();
    EXPECT_EQ(*taken, 7);
}

TEST(Result, ReadingTheWrongSideIsRefused) {
    const Result<int> failed = Failure{"gone"};
    EXPECT_THROW(static_cast<void>(failed.value()), std::bad_variant_access);
    const Result<int> made = 3;
    EXPECT_THROW(static_cast<void>(made.error()), std::bad_variant_access);
    // A result without a value throws a different exception type from the two above.
    EXPECT_THROW(static_cast<void>(succeeded().error()), std::bad_optional_access);
}

} // namespace
} // namespace vimlo

#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace vimlo {

// Why a step failed, in words fit for the message the program ends with or a page is answered
// with. A failure is a failure whatever its text, even an empty one.
struct Failure {
    std::string message;
};

// What a step that can fail gives back: its value, or the failure. Marked [[nodiscard]] so that
// a failure cannot be dropped by ignoring the result.
template <typename T> class [[nodiscard]] Result {
  public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // The value; only when ok().
    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    // The failure's text; only when not ok().
    const std::string& error() const { return std::get<1>(state_).message; }
    // The failure, to hand on to the caller's own result.
    Failure failure() const { return std::get<1>(state_); }

  private:
    std::variant<T, Failure> state_;
};

// A step that gives nothing back but can fail.
template <> class [[nodiscard]] Result<void> {
  public:
    Result() = default;
    Result(Failure failure) : failure_(std::move(failure)) {}

    bool ok() const { return !failure_.has_value(); }
    explicit operator bool() const { return ok(); }

    const std::string& error() const { return failure_.value().message; }
    Failure failure() const { return failure_.value(); }

  private:
    std::optional<Failure> failure_;
};

// The success of a step that gives nothing back.
inline Result<void> succeeded() {
    return {};
}

} // namespace vimlo

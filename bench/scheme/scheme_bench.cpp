// The content scheme in-process: answers per second of the real handler (store lookup and
// Brotli decode included) against answering the same bytes from memory, in interleaved
// rounds. Prints one JSON object.
//     vimlo-scheme-bench [ROUNDS] [ANSWERS_PER_ROUND]
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/scheme_answer.h"

namespace vimlo {
namespace {

using Clock = std::chrono::steady_clock;

// The floor: the decoded page kept in memory and copied into each answer, with the same
// headers the handler sends.
HttpResponse answerFromMemory(const std::string& page, const LocalOrigin& origin) {
    return {200,
            {{"Access-Control-Allow-Origin", origin.windowOrigin()}, {"Content-Type", "text/html"}},
            page};
}

template <typename Answer> double answersPerSecond(int count, Answer answer) {
    std::size_t bytes = 0;
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i) {
        bytes += answer().body.size();
    }
    const std::chrono::duration<double> took = Clock::now() - start;
    if (bytes == 0) {
        std::abort(); // keeps the answers from being optimised away, and catches an empty page
    }
    return count / took.count();
}

nlohmann::json summary(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return {{"min", values.front()}, {"median", values[values.size() / 2]}, {"max", values.back()}};
}

} // namespace
} // namespace vimlo

int main(int argc, char** argv) {
    using namespace vimlo;
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
    const int count = argc > 2 ? std::atoi(argv[2]) : 20000;
    const ContentStore store(compiledContent());
    const LocalOrigin origin{OriginStyle::CustomScheme, false};
    const std::string address = origin.firstAddress();
    const std::string page = answerContentRequest(store, origin, std::nullopt, address).body;

    std::vector<double> handler;
    std::vector<double> memory;
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        // Alternate which goes first, so neither always runs on a warmer cache.
        const auto runHandler = [&] {
            return answersPerSecond(
                count, [&] { return answerContentRequest(store, origin, std::nullopt, address); });
        };
        const auto runMemory = [&] {
            return answersPerSecond(count, [&] { return answerFromMemory(page, origin); });
        };
        double h = 0;
        double m = 0;
        if (round % 2 == 0) {
            h = runHandler();
            m = runMemory();
        } else {
            m = runMemory();
            h = runHandler();
        }
        handler.push_back(h);
        memory.push_back(m);
        ratios.push_back(m / h); // time per answer, handler over memory
    }
    std::cout << nlohmann::json{{"page_bytes", page.size()},
                                {"answers_per_round", count},
                                {"handler_per_second", summary(handler)},
                                {"memory_per_second", summary(memory)},
                                {"time_ratio", summary(ratios)}}
                     .dump()
              << "\n";
}

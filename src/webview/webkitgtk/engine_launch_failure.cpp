#include "webview/webkitgtk/engine_launch_failure.h"

#include <glib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "conveniences/process_exits.h"

namespace vimlo {

namespace {

// The engine's own words for a process that died before it reported its id.
constexpr std::string_view diedAtBirth = "readPIDFromPeer:";
// The earlier restarts, as monotonic clock readings (which outlive the process image), so
// that the program that starts anew still knows them.
constexpr char restartsVariable[] = "ZORVEL_VIMLO_ENGINE_RESTARTS";

bool isDeathAtBirth(const GLogField* fields, gsize count) {
    for (gsize at = 0; at < count; ++at) {
        if (std::string_view(fields[at].key) == "MESSAGE" && fields[at].length < 0 &&
            std::string_view(static_cast<const char*>(fields[at].value)).starts_with(diedAtBirth)) {
            return true;
        }
    }
    return false;
}

std::vector<std::chrono::steady_clock::time_point> earlierRestarts() {
    std::vector<std::chrono::steady_clock::time_point> restarts;
    const char* kept = g_getenv(restartsVariable);
    if (!kept) {
        return restarts;
    }
    g_auto(GStrv) readings = g_strsplit(kept, ",", -1);
    for (gchar** reading = readings; *reading; ++reading) {
        restarts.emplace_back(
            std::chrono::steady_clock::duration(g_ascii_strtoll(*reading, nullptr, 10)));
    }
    return restarts;
}

// The readings to hand on when the rule lets the program start again now; none when it
// gives up.
std::optional<std::string> restartsWithThisOne() {
    ProcessExits exits;
    std::string kept;
    for (const auto at : earlierRestarts()) {
        exits.ended(ProcessExits::Process::Browser, at);
        kept += std::to_string(at.time_since_epoch().count()) + ",";
    }
    const auto now = std::chrono::steady_clock::now();
    if (exits.ended(ProcessExits::Process::Browser, now) == ProcessExits::Recovery::GiveUp) {
        return std::nullopt;
    }
    return kept + std::to_string(now.time_since_epoch().count());
}

// Null-separated words read back from /proc.
std::vector<std::string> words(const char* file) {
    std::ifstream stream(file, std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(stream)),
                          std::istreambuf_iterator<char>());
    std::vector<std::string> found;
    for (std::size_t start = 0; start < all.size();) {
        const std::size_t end = all.find('\0', start);
        found.push_back(all.substr(start, end - start));
        start = end == std::string::npos ? all.size() : end + 1;
    }
    return found;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> all;
    for (std::string& text : strings) {
        all.push_back(text.data());
    }
    all.push_back(nullptr);
    return all;
}

// Inside the engine's fatal log, where nothing may log again: the environment is handed on
// as a copy rather than changed in place.
void restart() {
    const std::optional<std::string> restarts = restartsWithThisOne();
    if (!restarts) {
        return;
    }
    std::vector<std::string> arguments = words("/proc/self/cmdline");
    std::vector<std::string> environment;
    const std::string prefix = std::string(restartsVariable) + "=";
    for (std::string& entry : words("/proc/self/environ")) {
        if (!entry.starts_with(prefix)) {
            environment.push_back(std::move(entry));
        }
    }
    environment.push_back(prefix + *restarts);
    std::fprintf(stderr,
                 "Zorvel Vimlo: the engine's web process died as it started; starting again\n");
    std::fflush(stderr);
    execve("/proc/self/exe", pointers(arguments).data(), pointers(environment).data());
    // Not started again: the engine's fatal log goes on as it would have.
}

GLogWriterOutput writeLog(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer) {
    if ((level & G_LOG_LEVEL_ERROR) && isDeathAtBirth(fields, count)) {
        restart();
    }
    return g_log_writer_default(level, fields, count, nullptr);
}

} // namespace

void restartWhenAnEngineProcessDiesAtBirth() {
    g_log_set_writer_func(writeLog, nullptr, nullptr);
}

} // namespace vimlo

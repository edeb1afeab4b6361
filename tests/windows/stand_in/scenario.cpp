/*
 * Plays the engine's side of a test from a text file, one step per line. startScenario starts a
 * thread of its own, on which run waits for the file, reads it and hands each line to play, which
 * picks the action by the first word. Web views, controllers and the log are reached through
 * runOnUi, while waiting and parsing stay on the scenario thread, so a pause does not block the UI
 * thread. The lambdas capture locals by reference and their results are read straight afterwards,
 * so all of this relies on runOnUi returning only when the lambda has run.
 */
#include "scenario.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "controller.h"
#include "environment.h"
#include "held_completions.h"
#include "log.h"
#include "ui_thread.h"
#include "web_resource.h"
#include "webview.h"

namespace vimlo::stand_in {
namespace {

// The contexts a request gets by default: the first for GET, the second for other methods and for
// preflights. A "context N" part replaces the default.
constexpr int documentContext = 1;
constexpr int fetchContext = 8;

// Drops spaces and carriage returns at both ends, so a file with Windows line ends reads the same;
// tabs stay.
std::string trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\r')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

// "a | b | c" into its parts.
std::vector<std::string> fields(std::string_view text) {
    // The separator is a bar with a space on both sides, so "a|b" stays one part. There is always
    // at least one part, possibly empty, which lets callers use parts[0] unchecked.
    std::vector<std::string> parts;
    for (std::size_t bar; (bar = text.find(" | ")) != std::string_view::npos;) {
        parts.push_back(trimmed(text.substr(0, bar)));
        text.remove_prefix(bar + 3);
    }
    parts.push_back(trimmed(text));
    return parts;
}

// What a page's fetch asks before a cross-origin call its headers make non-simple.
HeaderList preflightHeaders(const std::string& method, const HeaderList& headers) {
    // Origin is passed on as it is, and the names of all other headers go into one sorted,
    // lower-case list without spaces: X-Token, Origin and Content-Type give
    // "content-type,x-token". With no other headers the list is sent empty.
    HeaderList asked;
    std::vector<std::string> names;
    for (const auto& [name, value] : headers) {
        std::string lower = name;
        std::ranges::transform(lower, lower.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (lower == "origin") {
            asked.emplace_back(name, value);
        } else {
            names.push_back(lower);
        }
    }
    std::ranges::sort(names);
    std::string list;
    for (const std::string& name : names) {
        list += (list.empty() ? "" : ",") + name;
    }
    asked.emplace_back("Access-Control-Request-Method", method);
    asked.emplace_back("Access-Control-Request-Headers", list);
    return asked;
}

// An unknown name is logged and played as the main frame, so the request is still raised. It
// writes to the log, so raiseRequest calls it inside runOnUi.
RequestSource requestSource(const std::string& name) {
    constexpr std::pair<std::string_view, RequestSource> sources[] = {
        {"main-frame", RequestSource::MainFrame},
        {"same-origin-frame", RequestSource::SameOriginFrame},
        {"cross-origin-frame", RequestSource::CrossOriginFrame},
        {"shared-worker", RequestSource::SharedWorker},
        {"service-worker", RequestSource::ServiceWorker},
    };
    for (const auto& [known, source] : sources) {
        if (name == known) {
            return source;
        }
    }
    record("scenario: unknown request source " + name);
    return RequestSource::MainFrame;
}

// "first|last cancelled|download|failed STATUS": how a navigation under way ends without a
// document of its own. The runtime reports a navigation that turned into a download as an
// aborted connection.
void endNavigation(const std::string& arguments) {
    constexpr int operationCanceled = 14;
    constexpr int connectionAborted = 9;
    const std::vector<std::string> words = [&] {
        std::vector<std::string> split;
        for (std::size_t at = 0; at < arguments.size();) {
            // With no space left, find returns npos and min turns it into the end of the text,
            // which ends the loop. Two spaces in a row give an empty word, and the step is then
            // rejected by its word count or its words.
            const std::size_t space = std::min(arguments.find(' ', at), arguments.size());
            split.push_back(arguments.substr(at, space - at));
            at = space + 1;
        }
        return split;
    }();
    // Stays negative unless the words form a known ending, so it also marks a malformed step.
    // "last failed 6" gives 6; "last failed" gives -1.
    int status = -1;
    if (words.size() == 2 && words[1] == "cancelled") {
        status = operationCanceled;
    } else if (words.size() == 2 && words[1] == "download") {
        status = connectionAborted;
    } else if (words.size() == 3 && words[1] == "failed") {
        // STATUS has to be a number, since stoi throws otherwise and nothing on this thread
        // catches it.
        status = std::stoi(words[2]);
    }
    runOnUi([&] {
        WebView* webview = currentWebView();
        // The status is tested first because a status of 0 or more proves that there are at least
        // two words, which makes words[0] and words[1] valid.
        if (status < 0 || (words[0] != "first" && words[0] != "last")) {
            record("scenario: a navigation-end step says first or last, then cancelled, "
                   "download or failed STATUS");
        } else if (webview != nullptr) {
            webview->endNavigation(words[0] == "first", status, words[1]);
        }
    });
}

void raiseRequest(const std::string& arguments) {
    const std::vector<std::string> parts = fields(arguments);
    const std::size_t space = parts[0].find(' ');
    // Without a space this takes the whole part as the method, and the URI stays empty.
    const std::string method = parts[0].substr(0, space);
    const std::string uri = space == std::string::npos ? "" : trimmed(parts[0].substr(space));
    HeaderList headers;
    std::string body;
    ContentMode contentMode = ContentMode::Stream;
    int context = method == "GET" ? documentContext : fetchContext;
    RequestSource source = RequestSource::MainFrame;
    bool preflight = false;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (parts[i].starts_with("body ")) {
            // The body is one part, already trimmed, so it cannot hold " | " or keep spaces at its
            // ends.
            body = parts[i].substr(5);
        } else if (parts[i] == "content unreadable") {
            contentMode = ContentMode::Unreadable;
        } else if (parts[i] == "content withheld") {
            contentMode = ContentMode::Withheld;
        } else if (parts[i] == "content missing") {
            contentMode = ContentMode::Missing;
        } else if (parts[i] == "preflight") {
            preflight = true;
        } else if (parts[i].starts_with("from ")) {
            std::string name = parts[i].substr(5);
            runOnUi([&] { source = requestSource(name); });
        } else if (parts[i].starts_with("context ")) {
            context = std::stoi(parts[i].substr(8));
        } else {
            HeaderList parsed = parseHeaderText(parts[i]);
            headers.insert(headers.end(), parsed.begin(), parsed.end());
        }
    }
    runOnUi([&] {
        if (WebView* webview = currentWebView()) {
            if (preflight) {
                // Must come before the real request, both because a browser asks first and because
                // the headers are moved away below. Nothing here looks at the answer: the real
                // request follows in any case.
                webview->raiseRequest("OPTIONS", uri, preflightHeaders(method, headers), {},
                                      ContentMode::Stream, fetchContext, source);
            }
            webview->raiseRequest(method, uri, std::move(headers), std::move(body), contentMode,
                                  context, source);
        }
    });
}

// Takes a kind, a key and any modifiers, as in "down t ctrl". Unlike in endNavigation, repeated
// spaces are skipped.
void raiseKey(const std::string& arguments) {
    std::vector<std::string> words;
    for (std::size_t start = 0; start < arguments.size();) {
        const std::size_t end = std::min(arguments.find(' ', start), arguments.size());
        if (end > start) {
            words.push_back(arguments.substr(start, end - start));
        }
        start = end + 1;
    }
    // The index in this list is the number passed to raiseAcceleratorKey ("system-down" is 2), so
    // the order must not change.
    constexpr std::string_view kinds[] = {"down", "up", "system-down", "system-up"};
    // With no words the search is skipped and kind is set to the end, which the next check
    // rejects.
    const auto kind = words.empty() ? std::end(kinds) : std::ranges::find(kinds, words[0]);
    if (words.size() < 2 || kind == std::end(kinds)) {
        runOnUi([] { record("scenario: a key step needs a kind and a key"); });
        return;
    }
    const std::string& name = words[1];
    // One character is the key itself, as letters and digits have virtual-key codes equal to their
    // upper-case characters: "t" gives 84 and "5" gives 53. Anything longer is a decimal code, so
    // "112" is F1.
    const UINT key = name.size() == 1 ? static_cast<UINT>(std::toupper(name[0]))
                                      : static_cast<UINT>(std::stoul(name));
    std::vector<UINT> held;
    for (std::size_t i = 2; i < words.size(); ++i) {
        // A word other than ctrl or shift counts as Alt.
        held.push_back(words[i] == "ctrl" ? VK_CONTROL : words[i] == "shift" ? VK_SHIFT : VK_MENU);
    }
    runOnUi([&] {
        if (Controller* controller = currentController()) {
            controller->raiseAcceleratorKey(static_cast<int>(kind - std::begin(kinds)), key, held);
        }
    });
}

// Polls until no request is pending or the time is up, then logs which of the two it was, naming
// the requests left over. The list is read before the clock, so even settle 0 checks once.
void settle(int milliseconds) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        std::vector<std::string> pending;
        runOnUi([&] { pending = pendingRequests(); });
        if (pending.empty() || std::chrono::steady_clock::now() >= deadline) {
            std::string line = "still without an answer:";
            for (const std::string& request : pending) {
                line += " [" + request + "]";
            }
            runOnUi([&] { record(pending.empty() ? "every request answered" : line); });
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Waits up to a minute for the file to appear.
bool waitForFile(const std::wstring& path) {
    // 1200 pauses of 50 ms make the minute. Existence is all that is tested, so the file should be
    // complete when it appears under this name.
    for (int waited = 0; GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES; ++waited) {
        if (waited == 1200) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// Runs one step to its end before run reads the next. Steps aimed at a web view or controller do
// nothing when there is none.
void play(const std::wstring& path, const std::string& step) {
    const std::size_t space = step.find(' ');
    const std::string command = step.substr(0, space);
    const std::string arguments = space == std::string::npos ? "" : trimmed(step.substr(space));
    // Logged before the step acts, so the calls it causes stand below it in the log.
    runOnUi([&] { record("step " + step); });
    if (command == "request") {
        raiseRequest(arguments);
    } else if (command == "message") {
        const std::vector<std::string> parts = fields(arguments);
        // Parts after the second are ignored, and a missing second part gives an empty text.
        const std::string text = parts.size() > 1 ? parts[1] : "";
        runOnUi([&] {
            if (WebView* webview = currentWebView()) {
                webview->raiseMessage(parts[0], text);
            }
        });
    } else if (command == "navigate") {
        runOnUi([&] {
            if (WebView* webview = currentWebView()) {
                webview->raiseNavigation(arguments);
            }
        });
    } else if (command == "navigation-start") {
        runOnUi([&] {
            if (WebView* webview = currentWebView()) {
                webview->startNavigation(arguments);
            }
        });
    } else if (command == "navigation-commit") {
        runOnUi([&] {
            if (WebView* webview = currentWebView()) {
                webview->commitNavigation();
            }
        });
    } else if (command == "navigation-end") {
        endNavigation(arguments);
    } else if (command == "process-failed") {
        runOnUi([&] {
            WebView* webview = currentWebView();
            if (arguments != "render" && arguments != "unresponsive" && arguments != "browser") {
                record("scenario: a process-failed step names render, unresponsive or browser");
            } else if (webview != nullptr && arguments == "render") {
                webview->raiseProcessFailed(1);
            } else if (webview != nullptr && arguments == "unresponsive") {
                webview->raiseProcessFailed(2);
            } else if (webview != nullptr) {
                // The browser process takes every web view, controller and environment with it.
                WebView::raiseBrowserProcessFailed();
                // Comes after the failure event and before the controllers close; all three run in
                // one UI task, so no other scenario step falls between them.
                Environment::browserProcessEnded();
                Controller::closeAllWithBrowser();
            }
        });
    } else if (command == "hold") {
        runOnUi([&] {
            // "hold environment" affects an environment not yet made: loader.cpp takes the hold
            // when it is about to complete the creation, and then keeps the handler instead of
            // calling it.
            if (!holdNext(arguments)) {
                record("scenario: a hold step names environment, controller or scripts");
            }
        });
    } else if (command == "frame-navigate") {
        runOnUi([&] {
            if (WebView* webview = currentWebView()) {
                webview->raiseFrameNavigation(arguments);
            }
        });
    } else if (command == "new-window") {
        runOnUi([&] {
            if (WebView* webview = currentWebView()) {
                webview->raiseNewWindow(arguments);
            }
        });
    } else if (command == "close-request") {
        runOnUi([&] {
            if (WebView* webview = currentWebView()) {
                webview->raiseCloseRequested();
            }
        });
    } else if (command == "beforeunload" || command == "interact" || command == "stuck" ||
               command == "answer") {
        // These four share one lookup of the web view. Without one they end here, so a wrong
        // answer word is reported only when a web view exists.
        runOnUi([&] {
            WebView* webview = currentWebView();
            if (webview == nullptr) {
                return;
            }
            if (command == "beforeunload") {
                // Any word other than "asks" switches the question off.
                webview->setBeforeUnload(arguments == "asks");
            } else if (command == "interact") {
                webview->interact();
            } else if (command == "stuck") {
                webview->becomeStuck();
            } else if (arguments == "leave" || arguments == "stay") {
                webview->answerLeaveQuestion(arguments == "leave");
            } else {
                record("scenario: an answer step says leave or stay");
            }
        });
    } else if (command == "service") {
        runOnUi([&] {
            if (arguments == "up" || arguments == "down") {
                setServiceAnswers(arguments == "up");
            } else {
                record("scenario: a service step says up or down");
            }
        });
    } else if (command == "title") {
        runOnUi([&] {
            if (WebView* webview = currentWebView()) {
                webview->raiseTitleChanged(arguments);
            }
        });
    } else if (command == "fullscreen") {
        runOnUi([&] {
            if (WebView* webview = currentWebView()) {
                webview->raiseFullScreen(arguments == "on");
            }
        });
    } else if (command == "focus") {
        runOnUi([&] {
            if (Controller* controller = currentController()) {
                controller->raiseFocus(arguments == "gained");
            }
        });
    } else if (command == "key") {
        raiseKey(arguments);
    } else if (command == "wait") {
        // Sleeps on the scenario thread, so the UI thread keeps serving the program meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(arguments)));
    } else if (command == "settle") {
        settle(std::stoi(arguments));
    } else if (command == "await") {
        // The awaited file is named after the scenario: "await go" in steps.txt waits for
        // steps.txt.go, which lets the test hold the scenario until it has done its own part.
        // After the timeout the scenario logs this and goes on.
        if (!waitForFile(path + L"." + wide(arguments))) {
            runOnUi([] { record("scenario: the test did not go on"); });
        }
    } else {
        runOnUi([&] { record("scenario: unknown step"); });
    }
}

// Takes the path by value because the thread outlives the call that started it.
void run(std::wstring path) {
    if (!waitForFile(path)) {
        runOnUi([] { record("scenario: no file appeared"); });
        return;
    }
    std::ifstream file{std::filesystem::path(path)};
    for (std::string line; std::getline(file, line);) {
        line = trimmed(line);
        // Tested after trimming, so indented comments and lines of spaces are skipped too.
        if (!line.empty() && !line.starts_with('#')) {
            play(path, line);
        }
    }
    // Written when the last step has returned, so it closes the scenario's own lines.
    runOnUi([] { record("scenario done"); });
}

} // namespace

void startScenario() {
    static bool started = false;
    const std::wstring path = environmentValue(L"VIMLO_STAND_IN_SCENARIO");
    // One scenario per process, however often this is called. The flag has no lock, so calls must
    // not overlap.
    if (started || path == L"<unset>") {
        return;
    }
    started = true;
    // Detached, as nothing waits for the scenario to end; the thread gets its own copy of the
    // path.
    std::thread(run, path).detach();
}

} // namespace vimlo::stand_in

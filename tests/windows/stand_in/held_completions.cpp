/*
 * Keeps one-shot requests to withhold a completion, and the completions so withheld. holdNext arms
 * a kind, takeHold uses it up, and the caller then either parks the completion or ties it to its
 * parent window.
 */
#include "held_completions.h"

#include <chrono>
#include <set>
#include <thread>
#include <vector>

#include "log.h"
#include "ui_thread.h"

namespace vimlo::stand_in {
namespace {

std::set<std::string>& holds() {
    static std::set<std::string> kinds;
    return kinds;
}

// Kept until the process ends: the host must not depend on them coming.
std::vector<HostObject>& kept() {
    // Never deleted, so no completion is released during static destruction at exit.
    static auto* completions = new std::vector<HostObject>;
    return *completions;
}

} // namespace

bool holdNext(const std::string& kind) {
    if (kind != "environment" && kind != "controller" && kind != "scripts") {
        return false;
    }
    // A set, so arming a kind twice still withholds only one completion.
    holds().insert(kind);
    return true;
}

bool takeHold(const std::string& kind) {
    return holds().erase(kind) != 0;
}

void keepForever(const std::string& kind, const HostObject& completion) {
    record("the " + kind + " completion is withheld");
    kept().push_back(completion);
}

void abortWhenParentGoes(HWND parent, const HostObject& completion) {
    record("the controller completion is withheld");
    std::thread([parent, completion] {
        while (IsWindow(parent)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // The polling thread only watches the window; the handler must run on the UI thread.
        postToUi([completion] {
            record("controller refused: its parent window went away: E_ABORT");
            completion.call(3, E_ABORT, static_cast<void*>(nullptr));
        });
    }).detach();
}

} // namespace vimlo::stand_in

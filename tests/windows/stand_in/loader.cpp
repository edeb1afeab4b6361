// A stand-in for the web view runtime and its loader library, for tests only: the tests
// copy it beside the program as its loader. Every call the program makes is written to the
// file named by VIMLO_STAND_IN_LOG, one line per call, in order. VIMLO_STAND_IN_RUNTIME
// chooses what it plays:
//   (unset)              a loader that finds no runtime
//   refuse-environment   a runtime that reads the environment options, then refuses the
//                        environment with E_ABORT
//   full                 a runtime with environment, controller and web view; the engine's
//                        side is played from VIMLO_STAND_IN_SCENARIO (see scenario.h)
//   refuse-controller    as full, but every controller is refused with E_ABORT
// VIMLO_STAND_IN_VERSIONS cuts the interface versions offered (e.g. "webview=12").
// The program's objects are read through the slot numbers of the published layout,
// independently of the program's own declarations.
#include <windows.h>

#include <objbase.h>

#include <string>

#include "com_object.h"
#include "environment.h"
#include "held_completions.h"
#include "log.h"
#include "ui_thread.h"

namespace vimlo::stand_in {
namespace {

std::wstring runtimeMode() {
    return environmentValue(L"VIMLO_STAND_IN_RUNTIME");
}

bool runtimePresent() {
    const std::wstring mode = runtimeMode();
    return mode == L"refuse-environment" || mode == L"full" || mode == L"refuse-controller";
}

std::string readText(const HostObject& object, int slot) {
    LPWSTR value = nullptr;
    const HRESULT result = object.call(slot, &value);
    std::string text = FAILED(result) ? "<failed>" : shown(value);
    CoTaskMemFree(value);
    return text;
}

template <typename Value> std::string readNumber(const HostObject& object, int slot) {
    Value value{};
    return FAILED(object.call(slot, &value)) ? "<failed>" : std::to_string(value);
}

HostObject queryInterface(const HostObject& object, const GUID& id) {
    void* found = nullptr;
    if (FAILED(object.call(0, &id, &found)) || found == nullptr) {
        return {};
    }
    HostObject held(found);
    static_cast<IUnknown*>(found)->Release();
    return held;
}

// Each options version is a separate interface of the host's object.
void recordOptions(const HostObject& options) {
    record("option AdditionalBrowserArguments=" + readText(options, 3));
    record("option Language=" + readText(options, 5));
    record("option TargetCompatibleBrowserVersion=" + readText(options, 7));
    record("option AllowSingleSignOnUsingOSPrimaryAccount=" + readNumber<BOOL>(options, 9));
    struct Flag {
        GUID id;
        const char* name;
        int slot;
    };
    const Flag flags[] = {
        {interfaceId("ff85c98a-1ba7-4a6b-90c8-2b752c89e9e2"), "ExclusiveUserDataFolderAccess", 3},
        {interfaceId("4a5c436e-a9e3-4a2e-89c3-910d3513f5cc"), "IsCustomCrashReportingEnabled", 3},
        {interfaceId("0ae35d64-c47f-4464-814e-259c345d1501"), "EnableTrackingPrevention", 3},
        {interfaceId("57d29cc3-c84f-42a0-b0e2-effbd5e179de"), "AreBrowserExtensionsEnabled", 3},
        {interfaceId("c48d539f-e39f-441c-ae68-1f66e570bdc5"), "ChannelSearchKind", 3},
        {interfaceId("c48d539f-e39f-441c-ae68-1f66e570bdc5"), "ReleaseChannels", 5},
        {interfaceId("7c7ecf51-e918-5caf-853c-e9a2bcc27775"), "ScrollBarStyle", 3},
    };
    for (const Flag& flag : flags) {
        const HostObject version = queryInterface(options, flag.id);
        record(std::string("option ") + flag.name + "=" +
               (version ? readNumber<int>(version, flag.slot) : "<no interface>"));
    }
    if (const HostObject registrations =
            queryInterface(options, interfaceId("ac52d13f-0d38-475a-9dca-876580d6793e"))) {
        UINT32 count = 99;
        void** list = nullptr;
        const HRESULT result = registrations.call(3, &count, &list);
        record("option CustomSchemeRegistrations=" +
               (FAILED(result) ? std::string("<failed>") : std::to_string(count)));
        for (UINT32 i = 0; SUCCEEDED(result) && i < count; ++i) {
            static_cast<IUnknown*>(list[i])->Release();
        }
        CoTaskMemFree(list);
    }
}

} // namespace
} // namespace vimlo::stand_in

using namespace vimlo::stand_in;

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE
    GetAvailableCoreWebView2BrowserVersionString(PCWSTR browserFolder, LPWSTR* version) {
    record("GetAvailableCoreWebView2BrowserVersionString browserFolder=" + shown(browserFolder) +
           " WEBVIEW2_BROWSER_EXECUTABLE_FOLDER=" +
           utf8(environmentValue(L"WEBVIEW2_BROWSER_EXECUTABLE_FOLDER")));
    *version = nullptr;
    if (!runtimePresent()) {
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    }
    *version = taskMemoryCopy(L"145.0.3800.47");
    return S_OK;
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE
    CreateCoreWebView2EnvironmentWithOptions(PCWSTR browserFolder, PCWSTR userDataFolder,
                                             IUnknown* options, IUnknown* handler) {
    record("CreateCoreWebView2EnvironmentWithOptions browserFolder=" + shown(browserFolder) +
           " userDataFolder=" + shown(userDataFolder));
    if (options != nullptr) {
        recordOptions(HostObject(options));
    }
    if (handler == nullptr) {
        return E_POINTER;
    }
    startUiThread();
    const bool full = runtimeMode() != L"refuse-environment";
    const std::string folder = userDataFolder == nullptr ? "" : utf8(userDataFolder);
    // The completion handler's Invoke(HRESULT, environment) is slot 3.
    postToUi([completion = HostObject(handler), full, folder] {
        if (!full) {
            completion.call(3, E_ABORT, static_cast<void*>(nullptr));
            return;
        }
        if (takeHold("environment")) {
            keepForever("environment", completion);
            return;
        }
        auto* environment = new Environment(folder);
        record("environment made");
        completion.call(3, S_OK, environment->face());
        environment->release();
    });
    return S_OK;
}

// Every object handed out must have been released by the end of the process.
BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_DETACH &&
        (runtimeMode() == L"full" || runtimeMode() == L"refuse-controller")) {
        record("objects alive at exit: " + liveObjects());
    }
    return TRUE;
}

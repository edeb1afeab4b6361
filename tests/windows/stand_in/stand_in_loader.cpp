// A stand-in for the web view runtime's loader library, for tests only: it is copied beside
// the program by the tests that want it. Every call is written to the file named by
// VIMLO_STAND_IN_LOG, one line per call. With VIMLO_STAND_IN_RUNTIME=present it reports a
// runtime and reads the environment options it is given, then refuses the environment with
// E_ABORT; otherwise it answers as a loader that finds no runtime. The host's objects are
// read through the vtable slot numbers of the published layout, independently of the
// host's own declarations.
#include <windows.h>

#include <objbase.h>

#include <cstdio>
#include <string>

namespace {

std::wstring environmentValue(const wchar_t* name) {
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0) {
        return L"<unset>";
    }
    std::wstring value(size, L'\0');
    value.resize(GetEnvironmentVariableW(name, value.data(), size));
    return value;
}

std::string utf8(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
    return out;
}

void record(const std::string& line) {
    const std::wstring path = environmentValue(L"VIMLO_STAND_IN_LOG");
    if (FILE* log = _wfopen(path.c_str(), L"ab")) {
        std::fprintf(log, "%s\n", line.c_str());
        std::fclose(log);
    }
}

bool runtimePresent() {
    return environmentValue(L"VIMLO_STAND_IN_RUNTIME") == L"present";
}

// Calls method `slot` of a COM object.
template <typename... Args> HRESULT callSlot(void* object, int slot, Args... args) {
    using Method = HRESULT(STDMETHODCALLTYPE*)(void*, Args...);
    return (*static_cast<Method**>(object))[slot](object, args...);
}

void* queryInterface(void* object, const GUID& iid) {
    void* found = nullptr;
    return SUCCEEDED(callSlot(object, 0, &iid, &found)) ? found : nullptr;
}

void release(void* object) {
    using Method = ULONG(STDMETHODCALLTYPE*)(void*);
    (*static_cast<Method**>(object))[2](object);
}

std::string readText(void* object, int slot) {
    LPWSTR value = nullptr;
    const HRESULT result = callSlot(object, slot, &value);
    std::string text = FAILED(result) ? "<failed>" : value == nullptr ? "<null>" : utf8(value);
    CoTaskMemFree(value);
    return text;
}

template <typename Value> std::string readNumber(void* object, int slot) {
    Value value{};
    return FAILED(callSlot(object, slot, &value)) ? "<failed>" : std::to_string(value);
}

// Each options version is a separate interface of the same object.
void recordOptions(void* options) {
    record("option AdditionalBrowserArguments=" + readText(options, 3));
    record("option Language=" + readText(options, 5));
    record("option TargetCompatibleBrowserVersion=" + readText(options, 7));
    record("option AllowSingleSignOnUsingOSPrimaryAccount=" + readNumber<BOOL>(options, 9));
    struct Flag {
        GUID iid;
        const char* name;
        int slot;
    };
    const Flag flags[] = {
        {{0xff85c98a, 0x1ba7, 0x4a6b, {0x90, 0xc8, 0x2b, 0x75, 0x2c, 0x89, 0xe9, 0xe2}},
         "ExclusiveUserDataFolderAccess",
         3},
        {{0x4a5c436e, 0xa9e3, 0x4a2e, {0x89, 0xc3, 0x91, 0x0d, 0x35, 0x13, 0xf5, 0xcc}},
         "IsCustomCrashReportingEnabled",
         3},
        {{0x0ae35d64, 0xc47f, 0x4464, {0x81, 0x4e, 0x25, 0x9c, 0x34, 0x5d, 0x15, 0x01}},
         "EnableTrackingPrevention",
         3},
        {{0x57d29cc3, 0xc84f, 0x42a0, {0xb0, 0xe2, 0xef, 0xfb, 0xd5, 0xe1, 0x79, 0xde}},
         "AreBrowserExtensionsEnabled",
         3},
        {{0xc48d539f, 0xe39f, 0x441c, {0xae, 0x68, 0x1f, 0x66, 0xe5, 0x70, 0xbd, 0xc5}},
         "ChannelSearchKind",
         3},
        {{0xc48d539f, 0xe39f, 0x441c, {0xae, 0x68, 0x1f, 0x66, 0xe5, 0x70, 0xbd, 0xc5}},
         "ReleaseChannels",
         5},
        {{0x7c7ecf51, 0xe918, 0x5caf, {0x85, 0x3c, 0xe9, 0xa2, 0xbc, 0xc2, 0x77, 0x75}},
         "ScrollBarStyle",
         3},
    };
    for (const Flag& flag : flags) {
        void* version = queryInterface(options, flag.iid);
        record(std::string("option ") + flag.name + "=" +
               (version == nullptr ? "<no interface>" : readNumber<int>(version, flag.slot)));
        if (version != nullptr) {
            release(version);
        }
    }
    const GUID options4{
        0xac52d13f, 0x0d38, 0x475a, {0x9d, 0xca, 0x87, 0x65, 0x80, 0xd6, 0x79, 0x3e}};
    if (void* registrations = queryInterface(options, options4)) {
        UINT32 count = 99;
        void** list = nullptr;
        const HRESULT result = callSlot(registrations, 3, &count, &list);
        record("option CustomSchemeRegistrations=" +
               (FAILED(result) ? std::string("<failed>") : std::to_string(count)));
        CoTaskMemFree(list);
        release(registrations);
    }
}

std::string shown(PCWSTR text) {
    return text == nullptr ? "<null>" : utf8(text);
}

} // namespace

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE
    GetAvailableCoreWebView2BrowserVersionString(PCWSTR browserFolder, LPWSTR* version) {
    record("GetAvailableCoreWebView2BrowserVersionString browserFolder=" + shown(browserFolder) +
           " WEBVIEW2_BROWSER_EXECUTABLE_FOLDER=" +
           utf8(environmentValue(L"WEBVIEW2_BROWSER_EXECUTABLE_FOLDER")));
    *version = nullptr;
    if (!runtimePresent()) {
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    }
    static const wchar_t versionText[] = L"145.0.3800.47";
    *version = static_cast<LPWSTR>(CoTaskMemAlloc(sizeof(versionText)));
    CopyMemory(*version, versionText, sizeof(versionText));
    return S_OK;
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE
    CreateCoreWebView2EnvironmentWithOptions(PCWSTR browserFolder, PCWSTR userDataFolder,
                                             IUnknown* options, IUnknown* handler) {
    record("CreateCoreWebView2EnvironmentWithOptions browserFolder=" + shown(browserFolder) +
           " userDataFolder=" + shown(userDataFolder));
    if (options != nullptr) {
        recordOptions(options);
    }
    // The completion handler's Invoke(HRESULT, environment) is slot 3.
    callSlot(handler, 3, E_ABORT, static_cast<void*>(nullptr));
    return S_OK;
}

/*
 * Gives C++ the binary shape of the WebView2 runtime's COM objects: constants, interface ids and
 * abstract structs whose declaration order is their vtable order. An environment creates a
 * controller, the controller hands out the web view, and the view leads to its settings and
 * profile. Results come back through completed handlers, events through handlers registered with
 * add_* methods, and both kinds are called by the runtime through Invoke. Newer versions of an
 * object are reached by QueryInterface with the ids below. The compiler cannot check this layout
 * against the runtime, so a moved, added or dropped method makes calls land on the wrong function.
 */
#pragma once

// Our own declarations of the runtime's COM interfaces, written from their published vtable
// order: only the interfaces and methods the host calls or implements. Methods the host
// never calls keep their slot as a placeholder, so every later slot stays where the runtime
// has it.
#include <windows.h>

#include <unknwn.h>

namespace vimlo {

// COM objects are destroyed through Release, never through a base pointer, and a virtual
// destructor would add a slot the runtime does not have.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

struct ICoreWebView2Environment;
// Named ahead of its definition because handler interfaces take pointers to it before its own
// methods are declared.
struct ICoreWebView2Controller;

// Passed as a value by remove_* methods and filled by add_* methods.
struct EventRegistrationToken {
    // Chosen by the runtime and meaningful only to it. The remove_* slots are placeholders below,
    // so unregistering a handler means first declaring the matching one, with this struct as a
    // by-value parameter.
    __int64 value;
};

// The numbers cross the binary interface as they are, so they must equal the runtime's. AUTO
// follows the colour mode of the operating system.
enum COREWEBVIEW2_PREFERRED_COLOR_SCHEME {
    COREWEBVIEW2_PREFERRED_COLOR_SCHEME_AUTO = 0,
    COREWEBVIEW2_PREFERRED_COLOR_SCHEME_LIGHT = 1,
    COREWEBVIEW2_PREFERRED_COLOR_SCHEME_DARK = 2,
};

// Used together with a URI pattern when a request filter is added. With ALL the type of resource
// does not narrow the match, which leaves that to the pattern.
enum COREWEBVIEW2_WEB_RESOURCE_CONTEXT {
    COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL = 0,
};

// ALL does not fit an int; the enum is still 32 bits wide.
enum COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS : unsigned int {
    // A mask with all 32 bits set, so no source kind is filtered out.
    COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_ALL = 0xFFFFFFFF,
};

// Only the kinds the host acts on; the runtime reports other kinds too.
enum COREWEBVIEW2_PROCESS_FAILED_KIND {
    // The view is closed for good after this one, and the host has to create a new one; after a
    // render process exit the same view can still be reloaded.
    COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED = 0,
    COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED = 1,
    // Here the process still exists but does not answer, unlike the two exits above.
    COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE = 2,
};

// Why a navigation ended without a page; only the values the host tells apart.
enum COREWEBVIEW2_WEB_ERROR_STATUS {
    // Meaningful once get_IsSuccess has reported FALSE for the same navigation.
    COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN = 0,
    // Values 1 to 5 all concern certificates; the network failures start at 6.
    COREWEBVIEW2_WEB_ERROR_STATUS_CERTIFICATE_COMMON_NAME_IS_INCORRECT = 1,
    COREWEBVIEW2_WEB_ERROR_STATUS_CERTIFICATE_EXPIRED = 2,
    COREWEBVIEW2_WEB_ERROR_STATUS_CLIENT_CERTIFICATE_CONTAINS_ERRORS = 3,
    COREWEBVIEW2_WEB_ERROR_STATUS_CERTIFICATE_REVOKED = 4,
    COREWEBVIEW2_WEB_ERROR_STATUS_CERTIFICATE_IS_INVALID = 5,
    COREWEBVIEW2_WEB_ERROR_STATUS_SERVER_UNREACHABLE = 6,
    COREWEBVIEW2_WEB_ERROR_STATUS_TIMEOUT = 7,
    COREWEBVIEW2_WEB_ERROR_STATUS_ERROR_HTTP_INVALID_SERVER_RESPONSE = 8,
    COREWEBVIEW2_WEB_ERROR_STATUS_CONNECTION_ABORTED = 9,
    COREWEBVIEW2_WEB_ERROR_STATUS_CONNECTION_RESET = 10,
    COREWEBVIEW2_WEB_ERROR_STATUS_DISCONNECTED = 11,
    COREWEBVIEW2_WEB_ERROR_STATUS_CANNOT_CONNECT = 12,
    COREWEBVIEW2_WEB_ERROR_STATUS_HOST_NAME_NOT_RESOLVED = 13,
    // Also the status of a navigation the host itself stopped with put_Cancel, so it need not mean
    // that the network failed.
    COREWEBVIEW2_WEB_ERROR_STATUS_OPERATION_CANCELED = 14,
    COREWEBVIEW2_WEB_ERROR_STATUS_REDIRECT_FAILED = 15,
    COREWEBVIEW2_WEB_ERROR_STATUS_UNEXPECTED_ERROR = 16,
    COREWEBVIEW2_WEB_ERROR_STATUS_VALID_AUTHENTICATION_CREDENTIALS_REQUIRED = 17,
    COREWEBVIEW2_WEB_ERROR_STATUS_VALID_PROXY_AUTHENTICATION_REQUIRED = 18,
};

// Programmatic focus enters the view without a tab direction.
enum COREWEBVIEW2_MOVE_FOCUS_REASON {
    COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC = 0,
};

// The SYSTEM kinds are keys pressed while Alt is held, as with WM_SYSKEYDOWN. Code that handles a
// shortcut both with and without Alt has to accept both down kinds, 0 and 2.
enum COREWEBVIEW2_KEY_EVENT_KIND {
    COREWEBVIEW2_KEY_EVENT_KIND_KEY_DOWN = 0,
    COREWEBVIEW2_KEY_EVENT_KIND_KEY_UP = 1,
    COREWEBVIEW2_KEY_EVENT_KIND_SYSTEM_KEY_DOWN = 2,
    COREWEBVIEW2_KEY_EVENT_KIND_SYSTEM_KEY_UP = 3,
};

// The direction in which installed channels are tried when the environment is created.
enum COREWEBVIEW2_CHANNEL_SEARCH_KIND {
    COREWEBVIEW2_CHANNEL_SEARCH_KIND_MOST_STABLE = 0,
    COREWEBVIEW2_CHANNEL_SEARCH_KIND_LEAST_STABLE = 1,
};

// Bit flags that can be combined: STABLE with BETA is 0x1 | 0x2 = 0x3. In C++ the result of | is
// an integer, so it needs a cast back to this type before it can be passed on.
enum COREWEBVIEW2_RELEASE_CHANNELS {
    COREWEBVIEW2_RELEASE_CHANNELS_NONE = 0x0,
    COREWEBVIEW2_RELEASE_CHANNELS_STABLE = 0x1,
    COREWEBVIEW2_RELEASE_CHANNELS_BETA = 0x2,
    COREWEBVIEW2_RELEASE_CHANNELS_DEV = 0x4,
    COREWEBVIEW2_RELEASE_CHANNELS_CANARY = 0x8,
};

enum COREWEBVIEW2_SCROLLBAR_STYLE {
    COREWEBVIEW2_SCROLLBAR_STYLE_DEFAULT = 0,
    COREWEBVIEW2_SCROLLBAR_STYLE_FLUENT_OVERLAY = 1,
};

// The interfaces are declared without a GUID attribute; their IIDs are here.
inline constexpr GUID IID_ICoreWebView2EnvironmentOptions = {
    0x2fde08a8, 0x1e9a, 0x4766, {0x8c, 0x05, 0x95, 0xa9, 0xce, 0xb9, 0xd1, 0xc5}};
// The options versions do not derive from one another, so an object that implements several must
// answer each id with the pointer to that version's own base. Returning another base's pointer
// would make the runtime read the wrong vtable.
inline constexpr GUID IID_ICoreWebView2EnvironmentOptions2 = {
    0xff85c98a, 0x1ba7, 0x4a6b, {0x90, 0xc8, 0x2b, 0x75, 0x2c, 0x89, 0xe9, 0xe2}};
inline constexpr GUID IID_ICoreWebView2EnvironmentOptions3 = {
    0x4a5c436e, 0xa9e3, 0x4a2e, {0x89, 0xc3, 0x91, 0x0d, 0x35, 0x13, 0xf5, 0xcc}};
inline constexpr GUID IID_ICoreWebView2EnvironmentOptions4 = {
    0xac52d13f, 0x0d38, 0x475a, {0x9d, 0xca, 0x87, 0x65, 0x80, 0xd6, 0x79, 0x3e}};
inline constexpr GUID IID_ICoreWebView2EnvironmentOptions5 = {
    0x0ae35d64, 0xc47f, 0x4464, {0x81, 0x4e, 0x25, 0x9c, 0x34, 0x5d, 0x15, 0x01}};
inline constexpr GUID IID_ICoreWebView2EnvironmentOptions6 = {
    0x57d29cc3, 0xc84f, 0x42a0, {0xb0, 0xe2, 0xef, 0xfb, 0xd5, 0xe1, 0x79, 0xde}};
inline constexpr GUID IID_ICoreWebView2EnvironmentOptions7 = {
    0xc48d539f, 0xe39f, 0x441c, {0xae, 0x68, 0x1f, 0x66, 0xe5, 0x70, 0xbd, 0xc5}};
inline constexpr GUID IID_ICoreWebView2EnvironmentOptions8 = {
    0x7c7ecf51, 0xe918, 0x5caf, {0x85, 0x3c, 0xe9, 0xa2, 0xbc, 0xc2, 0x77, 0x75}};
// A handler object answers QueryInterface for its own id and for IUnknown. An id that differs in a
// single digit makes the query fail although the vtable is right.
inline constexpr GUID IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler = {
    0x4e8a3389, 0xc9d8, 0x4bd2, {0xb6, 0xb5, 0x12, 0x4f, 0xee, 0x6c, 0xc1, 0x4d}};
inline constexpr GUID IID_ICoreWebView2Environment = {
    0xb96d755e, 0x0319, 0x4e92, {0xa2, 0x96, 0x23, 0x43, 0x6f, 0x46, 0xa1, 0xfc}};
// Asked of an environment to reach the controller options. A runtime without this version answers
// E_NOINTERFACE, so the result must be checked before the pointer is used.
inline constexpr GUID IID_ICoreWebView2Environment10 = {
    0xee0eb9df, 0x6f12, 0x46ce, {0xb5, 0x3f, 0x3f, 0x47, 0xb9, 0xc9, 0x28, 0xe0}};
// Needed for get_Profile, since the controller hands out only the base web view interface.
inline constexpr GUID IID_ICoreWebView2_13 = {
    0xf75f09a8, 0x667e, 0x4983, {0x88, 0xd6, 0xc8, 0x77, 0x3f, 0x31, 0x5e, 0x84}};
inline constexpr GUID IID_ICoreWebView2_22 = {
    0xdb75dfc7, 0xa857, 0x4632, {0xa3, 0x98, 0x69, 0x69, 0xdd, 0xe2, 0x6c, 0x0a}};
// The base settings interface needs no id here because get_Settings returns it directly; the later
// versions are queried from that pointer.
inline constexpr GUID IID_ICoreWebView2Settings2 = {
    0xee9a0f68, 0xf46c, 0x4e32, {0xac, 0x23, 0xef, 0x8c, 0xac, 0x22, 0x4d, 0x2a}};
inline constexpr GUID IID_ICoreWebView2Settings4 = {
    0xcb56846c, 0x4168, 0x4d53, {0xb0, 0x4f, 0x03, 0xb6, 0xd6, 0x79, 0x6f, 0xf2}};
inline constexpr GUID IID_ICoreWebView2Settings5 = {
    0x183e7052, 0x1d03, 0x43a0, {0xab, 0x99, 0x98, 0xe0, 0x43, 0xb6, 0x6b, 0x39}};
inline constexpr GUID IID_ICoreWebView2Settings6 = {
    0x11cb3acd, 0x9bc8, 0x43b8, {0x83, 0xbf, 0xf4, 0x07, 0x53, 0x71, 0x4f, 0x87}};
inline constexpr GUID IID_ICoreWebView2Settings9 = {
    0x0528a73b, 0xe92d, 0x49f4, {0x92, 0x7a, 0xe5, 0x47, 0xdd, 0xda, 0xa3, 0x7d}};
inline constexpr GUID IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler = {
    0x6c4819f3, 0xc9b7, 0x4260, {0x81, 0x27, 0xc9, 0xf5, 0xbd, 0xe7, 0xf6, 0x8c}};
inline constexpr GUID IID_ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler = {
    0xb99369f3, 0x9b11, 0x47b5, {0xbc, 0x6f, 0x8e, 0x78, 0x95, 0xfc, 0xea, 0x17}};
inline constexpr GUID IID_ICoreWebView2WebResourceRequestedEventHandler = {
    0xab00b74c, 0x15f1, 0x4646, {0x80, 0xe8, 0xe7, 0x63, 0x41, 0xd2, 0x5d, 0x71}};
inline constexpr GUID IID_ICoreWebView2WebMessageReceivedEventHandler = {
    0x57213f19, 0x00e6, 0x49fa, {0x8e, 0x07, 0x89, 0x8e, 0xa0, 0x1e, 0xcb, 0xd2}};
inline constexpr GUID IID_ICoreWebView2NewWindowRequestedEventHandler = {
    0xd4c185fe, 0xc81c, 0x4989, {0x97, 0xaf, 0x2d, 0x3f, 0xa7, 0xab, 0x56, 0x51}};
inline constexpr GUID IID_ICoreWebView2WindowCloseRequestedEventHandler = {
    0x5c19e9e0, 0x092f, 0x486b, {0xaf, 0xfa, 0xca, 0x82, 0x31, 0x91, 0x30, 0x39}};
inline constexpr GUID IID_ICoreWebView2DocumentTitleChangedEventHandler = {
    0xf5f2b923, 0x953e, 0x4042, {0x9f, 0x95, 0xf3, 0xa1, 0x18, 0xe1, 0xaf, 0xd4}};
// Queried from the args of a completed navigation, whose handler receives the first version only.
inline constexpr GUID IID_ICoreWebView2NavigationCompletedEventArgs2 = {
    0xfdf8b738, 0xee1e, 0x4db2, {0xa3, 0x29, 0x8d, 0x7d, 0x7b, 0x74, 0xd7, 0x92}};
inline constexpr GUID IID_ICoreWebView2ContentLoadingEventHandler = {
    0x364471e7, 0xf2be, 0x4910, {0xbd, 0xba, 0xd7, 0x20, 0x77, 0xd5, 0x1c, 0x4b}};
inline constexpr GUID IID_ICoreWebView2NavigationCompletedEventHandler = {
    0xd33a35bf, 0x1c49, 0x4f98, {0x93, 0xab, 0x00, 0x6e, 0x05, 0x33, 0xfe, 0x1c}};
// One id serves page and frame navigations, because both events take the same handler type.
inline constexpr GUID IID_ICoreWebView2NavigationStartingEventHandler = {
    0x9adbe429, 0xf36d, 0x432b, {0x9d, 0xdc, 0xf8, 0x88, 0x1f, 0xbd, 0x76, 0xe3}};
inline constexpr GUID IID_ICoreWebView2ContainsFullScreenElementChangedEventHandler = {
    0xe45d98b1, 0xafef, 0x45be, {0x8b, 0xaf, 0x6c, 0x77, 0x28, 0x86, 0x7f, 0x73}};
// Shared by the got-focus and lost-focus events.
inline constexpr GUID IID_ICoreWebView2FocusChangedEventHandler = {
    0x05ea24bd, 0x6452, 0x4926, {0x90, 0x14, 0x4b, 0x82, 0xb4, 0x98, 0x13, 0x5d}};
inline constexpr GUID IID_ICoreWebView2ExecuteScriptCompletedHandler = {
    0x49511172, 0xcc67, 0x4bca, {0x99, 0x23, 0x13, 0x71, 0x12, 0xf4, 0xc4, 0xcc}};
inline constexpr GUID IID_ICoreWebView2ProcessFailedEventHandler = {
    0x79e0aea4, 0x990b, 0x42d9, {0xaa, 0x1d, 0x0f, 0xcc, 0x2e, 0x5b, 0xc7, 0xf1}};
inline constexpr GUID IID_ICoreWebView2AcceleratorKeyPressedEventHandler = {
    0xb29c7e28, 0xfa79, 0x41a8, {0x8e, 0x44, 0x65, 0x81, 0x1c, 0x76, 0xdc, 0xb2}};

// Options objects: each version derives from IUnknown on its own, so the runtime reaches
// them only through QueryInterface.
struct ICoreWebView2EnvironmentOptions : IUnknown {
    // The runtime calls the getters on an object the host implements. By COM convention the
    // returned text is allocated with CoTaskMemAlloc, because the caller frees it; a pointer into
    // a string member would be freed wrongly.
    virtual HRESULT STDMETHODCALLTYPE get_AdditionalBrowserArguments(LPWSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AdditionalBrowserArguments(LPCWSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Language(LPWSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Language(LPCWSTR value) = 0;
    // The browser version the host needs, as text. Creating the environment fails when the runtime
    // found is older.
    virtual HRESULT STDMETHODCALLTYPE get_TargetCompatibleBrowserVersion(LPWSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_TargetCompatibleBrowserVersion(LPCWSTR value) = 0;
    // BOOL is a 32-bit int, not a one-byte bool. An implementation must write a full BOOL through
    // the pointer, or three bytes of the caller's variable stay unset.
    virtual HRESULT STDMETHODCALLTYPE get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* allow) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL allow) = 0;
};

// Getter first, setter second: the getter is slot 3 and the setter slot 4. Swapping them would
// still compile, but the runtime would then pass a pointer where a value is expected, or the
// reverse.
struct ICoreWebView2EnvironmentOptions2 : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE get_ExclusiveUserDataFolderAccess(BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ExclusiveUserDataFolderAccess(BOOL value) = 0;
};

struct ICoreWebView2EnvironmentOptions3 : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE get_IsCustomCrashReportingEnabled(BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_IsCustomCrashReportingEnabled(BOOL value) = 0;
};

// The registrations are interface pointers the host never makes: it has none to give.
struct ICoreWebView2EnvironmentOptions4 : IUnknown {
    // The count gives the length of the array. IUnknown pointers have the same size as pointers to
    // the real registration type, so the signature keeps its binary shape without declaring that
    // type.
    virtual HRESULT STDMETHODCALLTYPE GetCustomSchemeRegistrations(UINT32* count,
                                                                   IUnknown*** registrations) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetCustomSchemeRegistrations(UINT32 count,
                                                                   IUnknown** registrations) = 0;
};

struct ICoreWebView2EnvironmentOptions5 : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE get_EnableTrackingPrevention(BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_EnableTrackingPrevention(BOOL value) = 0;
};

struct ICoreWebView2EnvironmentOptions6 : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE get_AreBrowserExtensionsEnabled(BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AreBrowserExtensionsEnabled(BOOL value) = 0;
};

// The two properties work together: the channels say which releases may be used, the search kind
// in which order they are tried.
struct ICoreWebView2EnvironmentOptions7 : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE
    get_ChannelSearchKind(COREWEBVIEW2_CHANNEL_SEARCH_KIND* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE
    put_ChannelSearchKind(COREWEBVIEW2_CHANNEL_SEARCH_KIND value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ReleaseChannels(COREWEBVIEW2_RELEASE_CHANNELS* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ReleaseChannels(COREWEBVIEW2_RELEASE_CHANNELS value) = 0;
};

struct ICoreWebView2EnvironmentOptions8 : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE get_ScrollBarStyle(COREWEBVIEW2_SCROLLBAR_STYLE* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ScrollBarStyle(COREWEBVIEW2_SCROLLBAR_STYLE value) = 0;
};

// The result is usable only when errorCode reports success. It is borrowed for the length of the
// call, so a handler that keeps the environment must AddRef it.
struct ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT errorCode,
                                             ICoreWebView2Environment* result) = 0;
};

// Forward declarations let the handler interfaces below name their sender and args; pointers need
// no complete type. The full definitions follow further down, where the vtables are laid out.
struct ICoreWebView2;
struct ICoreWebView2ProcessFailedEventArgs;
struct ICoreWebView2WebResourceRequestedEventArgs;
struct ICoreWebView2WebMessageReceivedEventArgs;
struct ICoreWebView2NewWindowRequestedEventArgs;
struct ICoreWebView2NavigationStartingEventArgs;
struct ICoreWebView2ContentLoadingEventArgs;
struct ICoreWebView2NavigationCompletedEventArgs;

// Objects the host only passes along or receives without calling them.
struct ICoreWebView2WebResourceResponse : IUnknown {};

// Handlers the host implements (see callback_handler.h).
struct ICoreWebView2CreateCoreWebView2ControllerCompletedHandler : IUnknown {
    // As with the environment, check errorCode first and AddRef the controller to keep it;
    // otherwise it may be destroyed once the call returns.
    virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT errorCode,
                                             ICoreWebView2Controller* result) = 0;
};

// The id names the registered script, and its text belongs to the runtime, so it must be copied to
// outlive the call.
struct ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT errorCode, LPCWSTR id) = 0;
};

// Runs only for requests that match a filter added to the view; registering the handler alone
// brings no events.
struct ICoreWebView2WebResourceRequestedEventHandler : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender,
                                             ICoreWebView2WebResourceRequestedEventArgs* args) = 0;
};

struct ICoreWebView2ProcessFailedEventHandler : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender,
                                             ICoreWebView2ProcessFailedEventArgs* args) = 0;
};

struct ICoreWebView2WebMessageReceivedEventHandler : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender,
                                             ICoreWebView2WebMessageReceivedEventArgs* args) = 0;
};

struct ICoreWebView2NewWindowRequestedEventHandler : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender,
                                             ICoreWebView2NewWindowRequestedEventArgs* args) = 0;
};

// The event carries no data of its own, so args is plain IUnknown and there is nothing to read
// from it.
struct ICoreWebView2WindowCloseRequestedEventHandler : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender, IUnknown* args) = 0;
};

struct ICoreWebView2DocumentTitleChangedEventHandler : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender, IUnknown* args) = 0;
};

struct ICoreWebView2ContentLoadingEventHandler : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender,
                                             ICoreWebView2ContentLoadingEventArgs* args) = 0;
};

struct ICoreWebView2NavigationCompletedEventHandler : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender,
                                             ICoreWebView2NavigationCompletedEventArgs* args) = 0;
};

// Registered for the page through add_NavigationStarting and for frames through
// add_FrameNavigationStarting. Invoke is not told which of the two fired, so a host that treats
// them differently needs separate handler objects.
struct ICoreWebView2NavigationStartingEventHandler : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender,
                                             ICoreWebView2NavigationStartingEventArgs* args) = 0;
};

// Tells only that the state changed; the new state is read from the sender with
// get_ContainsFullScreenElement.
struct ICoreWebView2ContainsFullScreenElementChangedEventHandler : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender, IUnknown* args) = 0;
};

// The sender is the controller, not the web view. Gaining and losing focus use the same signature,
// so the handler object itself has to know which event it was registered for.
struct ICoreWebView2FocusChangedEventHandler : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2Controller* sender, IUnknown* args) = 0;
};

// The result is JSON text, not the bare value: a script that yields the string ok arrives as "ok"
// with its quotes, and undefined arrives as null.
struct ICoreWebView2ExecuteScriptCompletedHandler : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT errorCode, LPCWSTR resultObjectAsJson) = 0;
};

// A method the host never calls, declared only to keep the slots after it in place.
#define VIMLO_UNUSED_SLOT(slot) virtual HRESULT STDMETHODCALLTYPE unusedSlot##slot() = 0

// A navigation of the page or of a frame, which the host may cancel.
struct ICoreWebView2NavigationStartingEventArgs : IUnknown {
    // IUnknown fills slots 0 to 2, so the first method of an interface is slot 3. The text is
    // allocated for the caller, who frees it with CoTaskMemFree.
    virtual HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) = 0;
    // The number only makes the name unique; the position in the struct decides the slot. A
    // placeholder has no real parameter list and must not be called: to use the slot, replace the
    // line in place with the true signature.
    VIMLO_UNUSED_SLOT(4);
    VIMLO_UNUSED_SLOT(5);
    VIMLO_UNUSED_SLOT(6);
    VIMLO_UNUSED_SLOT(7);
    // Slot 8, after the four placeholders 4 to 7. It has to be set before Invoke returns.
    virtual HRESULT STDMETHODCALLTYPE put_Cancel(BOOL cancel) = 0;
    // The same id appears in the content-loading and completed events, which lets the host tie
    // them to this navigation and ignore events of one already replaced.
    virtual HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* id) = 0;
};

// Fires when the engine starts loading the content of a navigation, before the navigation
// completes.
struct ICoreWebView2ContentLoadingEventArgs : IUnknown {
    VIMLO_UNUSED_SLOT(3);
    virtual HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* id) = 0;
};

struct ICoreWebView2NavigationCompletedEventArgs : IUnknown {
    // Read this first: the error status explains a FALSE, and the id tells which navigation ended.
    virtual HRESULT STDMETHODCALLTYPE get_IsSuccess(BOOL* success) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_WebErrorStatus(COREWEBVIEW2_WEB_ERROR_STATUS* status) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* id) = 0;
};

// The HTTP status of the answer the navigation got; 0 when none came.
struct ICoreWebView2NavigationCompletedEventArgs2 : ICoreWebView2NavigationCompletedEventArgs {
    // Slot 6, straight after the three inherited methods in slots 3 to 5. Deriving from the first
    // version is what keeps those in front.
    virtual HRESULT STDMETHODCALLTYPE get_HttpStatusCode(int* status) = 0;
};

// The kind may be a number the enum does not list, so code that switches on it needs a default
// branch.
struct ICoreWebView2ProcessFailedEventArgs : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE
    get_ProcessFailedKind(COREWEBVIEW2_PROCESS_FAILED_KIND* kind) = 0;
};

// A key the engine saw while the page had the keyboard focus, offered to the host first.
struct ICoreWebView2AcceleratorKeyPressedEventArgs : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE get_KeyEventKind(COREWEBVIEW2_KEY_EVENT_KIND* kind) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_VirtualKey(UINT* virtualKey) = 0;
    // Packed like the lParam of WM_KEYDOWN: the low 16 bits are the repeat count, and bit 30 is
    // set when the key was already down, which tells a held key from a fresh press.
    virtual HRESULT STDMETHODCALLTYPE get_KeyEventLParam(INT* lParam) = 0;
    VIMLO_UNUSED_SLOT(6);
    VIMLO_UNUSED_SLOT(7);
    // TRUE keeps the key from the browser's own handling. These args offer no deferral, so the
    // choice must be made inside Invoke.
    virtual HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) = 0;
};

struct ICoreWebView2AcceleratorKeyPressedEventHandler : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2Controller* sender,
                                             ICoreWebView2AcceleratorKeyPressedEventArgs* args) = 0;
};

struct ICoreWebView2Environment : IUnknown {
    // Success here means only that creation has started; the controller or the final error arrives
    // at the handler, by way of the parent window thread's message loop.
    virtual HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
        HWND parentWindow, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) = 0;
    // Builds the response but does not send it; that takes put_Response on the event args. The
    // caller receives a reference and must release it.
    virtual HRESULT STDMETHODCALLTYPE
    CreateWebResourceResponse(IStream* content, int statusCode, LPCWSTR reasonPhrase,
                              LPCWSTR headers, ICoreWebView2WebResourceResponse** response) = 0;
};

struct ICoreWebView2ControllerOptions : IUnknown {
    VIMLO_UNUSED_SLOT(3);
    VIMLO_UNUSED_SLOT(4);
    VIMLO_UNUSED_SLOT(5);
    // Slot 6, the setter behind its getter in slot 5. It affects only controllers created
    // afterwards with these options.
    virtual HRESULT STDMETHODCALLTYPE put_IsInPrivateModeEnabled(BOOL value) = 0;
};

// Placeholder numbers must continue after the base, which ends at slot 4. Reusing a number from a
// base struct would override that placeholder instead of adding a slot, and the methods below
// would move up by one.
struct ICoreWebView2Environment10 : ICoreWebView2Environment {
    VIMLO_UNUSED_SLOT(5);
    VIMLO_UNUSED_SLOT(6);
    VIMLO_UNUSED_SLOT(7);
    VIMLO_UNUSED_SLOT(8);
    VIMLO_UNUSED_SLOT(9);
    VIMLO_UNUSED_SLOT(10);
    VIMLO_UNUSED_SLOT(11);
    VIMLO_UNUSED_SLOT(12);
    VIMLO_UNUSED_SLOT(13);
    VIMLO_UNUSED_SLOT(14);
    VIMLO_UNUSED_SLOT(15);
    VIMLO_UNUSED_SLOT(16);
    VIMLO_UNUSED_SLOT(17);
    VIMLO_UNUSED_SLOT(18);
    VIMLO_UNUSED_SLOT(19);
    // Slot 20. The order is fixed: create the options, set them, then pass them to the next
    // method, since a controller takes them at creation.
    virtual HRESULT STDMETHODCALLTYPE
    CreateCoreWebView2ControllerOptions(ICoreWebView2ControllerOptions** options) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateCoreWebView2ControllerWithOptions(
        HWND parentWindow, ICoreWebView2ControllerOptions* options,
        ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) = 0;
};

// Ties one web view to a parent window: visibility, position, keyboard focus and lifetime are
// handled here, page content in the view itself.
struct ICoreWebView2Controller : IUnknown {
    VIMLO_UNUSED_SLOT(3);
    virtual HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL isVisible) = 0;
    VIMLO_UNUSED_SLOT(5);
    // The rectangle is in the parent window's client coordinates and does not follow the parent,
    // so it has to be set again whenever that window changes size.
    virtual HRESULT STDMETHODCALLTYPE put_Bounds(RECT bounds) = 0;
    VIMLO_UNUSED_SLOT(7);
    VIMLO_UNUSED_SLOT(8);
    VIMLO_UNUSED_SLOT(9);
    VIMLO_UNUSED_SLOT(10);
    VIMLO_UNUSED_SLOT(11);
    // Slot 12, after placeholders 7 to 11.
    virtual HRESULT STDMETHODCALLTYPE MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON reason) = 0;
    VIMLO_UNUSED_SLOT(13);
    VIMLO_UNUSED_SLOT(14);
    // Slot 15; its remove method is placeholder 16. This pairing repeats through the header: an
    // add_* method is followed by the slot of its remove_*.
    virtual HRESULT STDMETHODCALLTYPE add_GotFocus(ICoreWebView2FocusChangedEventHandler* handler,
                                                   EventRegistrationToken* token) = 0;
    VIMLO_UNUSED_SLOT(16);
    virtual HRESULT STDMETHODCALLTYPE add_LostFocus(ICoreWebView2FocusChangedEventHandler* handler,
                                                    EventRegistrationToken* token) = 0;
    VIMLO_UNUSED_SLOT(18);
    // Slot 19. The handler hears about accelerator keys only, such as Ctrl or Alt combinations and
    // function keys, not ordinary typing.
    virtual HRESULT STDMETHODCALLTYPE add_AcceleratorKeyPressed(
        ICoreWebView2AcceleratorKeyPressedEventHandler* handler, EventRegistrationToken* token) = 0;
    VIMLO_UNUSED_SLOT(20);
    VIMLO_UNUSED_SLOT(21);
    VIMLO_UNUSED_SLOT(22);
    VIMLO_UNUSED_SLOT(23);
    // Shuts the view down explicitly. Releasing the references alone leaves the moment of shutdown
    // to whoever holds the last one.
    virtual HRESULT STDMETHODCALLTYPE Close() = 0;
    // The view comes with a reference the caller must release.
    virtual HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** webview) = 0;
};

struct ICoreWebView2Settings : IUnknown {
    VIMLO_UNUSED_SLOT(3);
    // The setter follows its getter, here slot 4 after slot 3. Settings take effect with the next
    // navigation, so they belong before the first Navigate.
    virtual HRESULT STDMETHODCALLTYPE put_IsScriptEnabled(BOOL value) = 0;
    VIMLO_UNUSED_SLOT(5);
    VIMLO_UNUSED_SLOT(6);
    VIMLO_UNUSED_SLOT(7);
    VIMLO_UNUSED_SLOT(8);
    VIMLO_UNUSED_SLOT(9);
    virtual HRESULT STDMETHODCALLTYPE put_IsStatusBarEnabled(BOOL value) = 0;
    VIMLO_UNUSED_SLOT(11);
    virtual HRESULT STDMETHODCALLTYPE put_AreDevToolsEnabled(BOOL value) = 0;
    VIMLO_UNUSED_SLOT(13);
    virtual HRESULT STDMETHODCALLTYPE put_AreDefaultContextMenusEnabled(BOOL value) = 0;
    VIMLO_UNUSED_SLOT(15);
    VIMLO_UNUSED_SLOT(16);
    VIMLO_UNUSED_SLOT(17);
    // Slot 18, the last one declared here, so the derived version has to go on at 19.
    virtual HRESULT STDMETHODCALLTYPE put_IsZoomControlEnabled(BOOL value) = 0;
};

struct ICoreWebView2Settings2 : ICoreWebView2Settings {
    VIMLO_UNUSED_SLOT(19);
    VIMLO_UNUSED_SLOT(20);
    VIMLO_UNUSED_SLOT(21);
    // Slot 22, reached through placeholders 19 to 21.
    virtual HRESULT STDMETHODCALLTYPE put_UserAgent(LPCWSTR value) = 0;
};

// Derives straight from version 2; placeholders 23 to 27 also cover the slots version 3 adds, so
// put_IsGeneralAutofillEnabled lands on 28.
struct ICoreWebView2Settings4 : ICoreWebView2Settings2 {
    VIMLO_UNUSED_SLOT(23);
    VIMLO_UNUSED_SLOT(24);
    VIMLO_UNUSED_SLOT(25);
    VIMLO_UNUSED_SLOT(26);
    VIMLO_UNUSED_SLOT(27);
    virtual HRESULT STDMETHODCALLTYPE put_IsGeneralAutofillEnabled(BOOL value) = 0;
};

struct ICoreWebView2Settings5 : ICoreWebView2Settings4 {
    VIMLO_UNUSED_SLOT(29);
    virtual HRESULT STDMETHODCALLTYPE put_IsPinchZoomEnabled(BOOL value) = 0;
};

struct ICoreWebView2Settings6 : ICoreWebView2Settings5 {
    VIMLO_UNUSED_SLOT(31);
    virtual HRESULT STDMETHODCALLTYPE put_IsSwipeNavigationEnabled(BOOL value) = 0;
};

// Skips versions 7 and 8 as types but not as slots: 33 to 37 keep their room, and the setter is
// slot 38.
struct ICoreWebView2Settings9 : ICoreWebView2Settings6 {
    VIMLO_UNUSED_SLOT(33);
    VIMLO_UNUSED_SLOT(34);
    VIMLO_UNUSED_SLOT(35);
    VIMLO_UNUSED_SLOT(36);
    VIMLO_UNUSED_SLOT(37);
    virtual HRESULT STDMETHODCALLTYPE put_IsNonClientRegionSupportEnabled(BOOL value) = 0;
};

struct ICoreWebView2Profile : IUnknown {
    VIMLO_UNUSED_SLOT(3);
    VIMLO_UNUSED_SLOT(4);
    VIMLO_UNUSED_SLOT(5);
    VIMLO_UNUSED_SLOT(6);
    VIMLO_UNUSED_SLOT(7);
    VIMLO_UNUSED_SLOT(8);
    // Slot 9. It belongs to the profile, so it reaches all web views that share this profile.
    virtual HRESULT STDMETHODCALLTYPE
    put_PreferredColorScheme(COREWEBVIEW2_PREFERRED_COLOR_SCHEME value) = 0;
};

// The base view fills slots 3 to 59. The later versions append to it, so one wrong line here would
// also shift get_Profile and the newer filter method.
struct ICoreWebView2 : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings** settings) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* uri) = 0;
    virtual HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) = 0;
    virtual HRESULT STDMETHODCALLTYPE NavigateToString(LPCWSTR html) = 0;
    // Slot 7. Register before the first Navigate, or the handler misses that navigation.
    virtual HRESULT STDMETHODCALLTYPE add_NavigationStarting(
        ICoreWebView2NavigationStartingEventHandler* handler, EventRegistrationToken* token) = 0;
    VIMLO_UNUSED_SLOT(8);
    virtual HRESULT STDMETHODCALLTYPE add_ContentLoading(
        ICoreWebView2ContentLoadingEventHandler* handler, EventRegistrationToken* token) = 0;
    VIMLO_UNUSED_SLOT(10);
    VIMLO_UNUSED_SLOT(11);
    VIMLO_UNUSED_SLOT(12);
    VIMLO_UNUSED_SLOT(13);
    VIMLO_UNUSED_SLOT(14);
    virtual HRESULT STDMETHODCALLTYPE add_NavigationCompleted(
        ICoreWebView2NavigationCompletedEventHandler* handler, EventRegistrationToken* token) = 0;
    VIMLO_UNUSED_SLOT(16);
    virtual HRESULT STDMETHODCALLTYPE add_FrameNavigationStarting(
        ICoreWebView2NavigationStartingEventHandler* handler, EventRegistrationToken* token) = 0;
    VIMLO_UNUSED_SLOT(18);
    VIMLO_UNUSED_SLOT(19);
    VIMLO_UNUSED_SLOT(20);
    VIMLO_UNUSED_SLOT(21);
    VIMLO_UNUSED_SLOT(22);
    VIMLO_UNUSED_SLOT(23);
    VIMLO_UNUSED_SLOT(24);
    virtual HRESULT STDMETHODCALLTYPE add_ProcessFailed(
        ICoreWebView2ProcessFailedEventHandler* handler, EventRegistrationToken* token) = 0;
    VIMLO_UNUSED_SLOT(26);
    // The script runs in documents created after registration, before their own scripts; the
    // current document is not affected. Since registration is asynchronous, a page that relies on
    // the script should be opened only after the handler has run.
    virtual HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(
        LPCWSTR javaScript,
        ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* handler) = 0;
    VIMLO_UNUSED_SLOT(28);
    // Runs in the document that is current at the time, so nothing carries over to the next page,
    // unlike a script registered for document creation.
    virtual HRESULT STDMETHODCALLTYPE
    ExecuteScript(LPCWSTR javaScript, ICoreWebView2ExecuteScriptCompletedHandler* handler) = 0;
    VIMLO_UNUSED_SLOT(30);
    virtual HRESULT STDMETHODCALLTYPE Reload() = 0;
    VIMLO_UNUSED_SLOT(32);
    VIMLO_UNUSED_SLOT(33);
    virtual HRESULT STDMETHODCALLTYPE add_WebMessageReceived(
        ICoreWebView2WebMessageReceivedEventHandler* handler, EventRegistrationToken* token) = 0;
    VIMLO_UNUSED_SLOT(35);
    VIMLO_UNUSED_SLOT(36);
    VIMLO_UNUSED_SLOT(37);
    VIMLO_UNUSED_SLOT(38);
    VIMLO_UNUSED_SLOT(39);
    VIMLO_UNUSED_SLOT(40);
    VIMLO_UNUSED_SLOT(41);
    VIMLO_UNUSED_SLOT(42);
    VIMLO_UNUSED_SLOT(43);
    // Without a handler that marks the event handled, the engine opens a window of its own.
    virtual HRESULT STDMETHODCALLTYPE add_NewWindowRequested(
        ICoreWebView2NewWindowRequestedEventHandler* handler, EventRegistrationToken* token) = 0;
    VIMLO_UNUSED_SLOT(45);
    virtual HRESULT STDMETHODCALLTYPE add_DocumentTitleChanged(
        ICoreWebView2DocumentTitleChangedEventHandler* handler, EventRegistrationToken* token) = 0;
    VIMLO_UNUSED_SLOT(47);
    VIMLO_UNUSED_SLOT(48);
    VIMLO_UNUSED_SLOT(49);
    VIMLO_UNUSED_SLOT(50);
    VIMLO_UNUSED_SLOT(51);
    virtual HRESULT STDMETHODCALLTYPE add_ContainsFullScreenElementChanged(
        ICoreWebView2ContainsFullScreenElementChangedEventHandler* handler,
        EventRegistrationToken* token) = 0;
    VIMLO_UNUSED_SLOT(53);
    virtual HRESULT STDMETHODCALLTYPE get_ContainsFullScreenElement(BOOL* contains) = 0;
    // Slot 55. Useful only together with at least one request filter.
    virtual HRESULT STDMETHODCALLTYPE add_WebResourceRequested(
        ICoreWebView2WebResourceRequestedEventHandler* handler, EventRegistrationToken* token) = 0;
    VIMLO_UNUSED_SLOT(56);
    // The older filter method. It does not cover requests from service and shared workers; the
    // version with source kinds, further down, can.
    virtual HRESULT STDMETHODCALLTYPE
    AddWebResourceRequestedFilter(LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) = 0;
    VIMLO_UNUSED_SLOT(58);
    virtual HRESULT STDMETHODCALLTYPE add_WindowCloseRequested(
        ICoreWebView2WindowCloseRequestedEventHandler* handler, EventRegistrationToken* token) = 0;
};

// The base ends at slot 59, so 45 placeholders, 60 to 104, put get_Profile on slot 105. They also
// cover the slots of versions 2 to 12, which have no structs of their own here.
struct ICoreWebView2_13 : ICoreWebView2 {
    VIMLO_UNUSED_SLOT(60);
    VIMLO_UNUSED_SLOT(61);
    VIMLO_UNUSED_SLOT(62);
    VIMLO_UNUSED_SLOT(63);
    VIMLO_UNUSED_SLOT(64);
    VIMLO_UNUSED_SLOT(65);
    VIMLO_UNUSED_SLOT(66);
    VIMLO_UNUSED_SLOT(67);
    VIMLO_UNUSED_SLOT(68);
    VIMLO_UNUSED_SLOT(69);
    VIMLO_UNUSED_SLOT(70);
    VIMLO_UNUSED_SLOT(71);
    VIMLO_UNUSED_SLOT(72);
    VIMLO_UNUSED_SLOT(73);
    VIMLO_UNUSED_SLOT(74);
    VIMLO_UNUSED_SLOT(75);
    VIMLO_UNUSED_SLOT(76);
    VIMLO_UNUSED_SLOT(77);
    VIMLO_UNUSED_SLOT(78);
    VIMLO_UNUSED_SLOT(79);
    VIMLO_UNUSED_SLOT(80);
    VIMLO_UNUSED_SLOT(81);
    VIMLO_UNUSED_SLOT(82);
    VIMLO_UNUSED_SLOT(83);
    VIMLO_UNUSED_SLOT(84);
    VIMLO_UNUSED_SLOT(85);
    VIMLO_UNUSED_SLOT(86);
    VIMLO_UNUSED_SLOT(87);
    VIMLO_UNUSED_SLOT(88);
    VIMLO_UNUSED_SLOT(89);
    VIMLO_UNUSED_SLOT(90);
    VIMLO_UNUSED_SLOT(91);
    VIMLO_UNUSED_SLOT(92);
    VIMLO_UNUSED_SLOT(93);
    VIMLO_UNUSED_SLOT(94);
    VIMLO_UNUSED_SLOT(95);
    VIMLO_UNUSED_SLOT(96);
    VIMLO_UNUSED_SLOT(97);
    VIMLO_UNUSED_SLOT(98);
    VIMLO_UNUSED_SLOT(99);
    VIMLO_UNUSED_SLOT(100);
    VIMLO_UNUSED_SLOT(101);
    VIMLO_UNUSED_SLOT(102);
    VIMLO_UNUSED_SLOT(103);
    VIMLO_UNUSED_SLOT(104);
    virtual HRESULT STDMETHODCALLTYPE get_Profile(ICoreWebView2Profile** profile) = 0;
};

// Goes on from 105: 17 placeholders, 106 to 122, leave slot 123 for the filter method.
struct ICoreWebView2_22 : ICoreWebView2_13 {
    VIMLO_UNUSED_SLOT(106);
    VIMLO_UNUSED_SLOT(107);
    VIMLO_UNUSED_SLOT(108);
    VIMLO_UNUSED_SLOT(109);
    VIMLO_UNUSED_SLOT(110);
    VIMLO_UNUSED_SLOT(111);
    VIMLO_UNUSED_SLOT(112);
    VIMLO_UNUSED_SLOT(113);
    VIMLO_UNUSED_SLOT(114);
    VIMLO_UNUSED_SLOT(115);
    VIMLO_UNUSED_SLOT(116);
    VIMLO_UNUSED_SLOT(117);
    VIMLO_UNUSED_SLOT(118);
    VIMLO_UNUSED_SLOT(119);
    VIMLO_UNUSED_SLOT(120);
    VIMLO_UNUSED_SLOT(121);
    VIMLO_UNUSED_SLOT(122);
    // Adds the source kinds to the older filter, so requests made by workers can raise the event
    // too.
    virtual HRESULT STDMETHODCALLTYPE AddWebResourceRequestedFilterWithRequestSourceKinds(
        LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context,
        COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS kinds) = 0;
};

// Starts on the first header, so a loop tests get_HasCurrentHeader, reads the pair, then calls
// MoveNext. Moving before reading would skip the first header, and an empty collection reports
// FALSE at once.
struct ICoreWebView2HttpHeadersCollectionIterator : IUnknown {
    // Both texts are allocated for the caller, so each pass through a loop has two strings to
    // free.
    virtual HRESULT STDMETHODCALLTYPE GetCurrentHeader(LPWSTR* name, LPWSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_HasCurrentHeader(BOOL* hasCurrent) = 0;
    virtual HRESULT STDMETHODCALLTYPE MoveNext(BOOL* hasNext) = 0;
};

struct ICoreWebView2HttpRequestHeaders : IUnknown {
    VIMLO_UNUSED_SLOT(3);
    VIMLO_UNUSED_SLOT(4);
    VIMLO_UNUSED_SLOT(5);
    VIMLO_UNUSED_SLOT(6);
    VIMLO_UNUSED_SLOT(7);
    // Slot 8. An iterator keeps the order and repeated names of the headers, which a lookup by
    // name would not show.
    virtual HRESULT STDMETHODCALLTYPE
    GetIterator(ICoreWebView2HttpHeadersCollectionIterator** iterator) = 0;
};

struct ICoreWebView2WebResourceRequest : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) = 0;
    VIMLO_UNUSED_SLOT(4);
    virtual HRESULT STDMETHODCALLTYPE get_Method(LPWSTR* method) = 0;
    VIMLO_UNUSED_SLOT(6);
    // The body as a stream, which may be null for a request without one, so a successful result
    // alone does not mean there is something to read.
    virtual HRESULT STDMETHODCALLTYPE get_Content(IStream** content) = 0;
    VIMLO_UNUSED_SLOT(8);
    virtual HRESULT STDMETHODCALLTYPE get_Headers(ICoreWebView2HttpRequestHeaders** headers) = 0;
};

// Holds a request open after Invoke has returned. Complete must be called once the response is
// set, also when the work failed, or the page goes on waiting.
struct ICoreWebView2Deferral : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Complete() = 0;
};

struct ICoreWebView2WebResourceRequestedEventArgs : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE get_Request(ICoreWebView2WebResourceRequest** request) = 0;
    VIMLO_UNUSED_SLOT(4);
    // Answers the request in place of the network; with no response set, the request goes on as
    // usual. Slot 5, with the getter as placeholder 4.
    virtual HRESULT STDMETHODCALLTYPE put_Response(ICoreWebView2WebResourceResponse* response) = 0;
    // Must be taken inside Invoke if the answer will come later; after Invoke returns without one,
    // the engine no longer waits for a response.
    virtual HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral** deferral) = 0;
};

struct ICoreWebView2WebMessageReceivedEventArgs : IUnknown {
    // The address of the document that posted the message, which lets the host decide whether to
    // act on it.
    virtual HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* source) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_WebMessageAsJson(LPWSTR* json) = 0;
    // Succeeds only when the page posted a string; for an object or a number it returns an error,
    // and the JSON form has to be read instead.
    virtual HRESULT STDMETHODCALLTYPE TryGetWebMessageAsString(LPWSTR* text) = 0;
};

struct ICoreWebView2NewWindowRequestedEventArgs : IUnknown {
    VIMLO_UNUSED_SLOT(3);
    VIMLO_UNUSED_SLOT(4);
    VIMLO_UNUSED_SLOT(5);
    // Slot 6. TRUE stops the engine from opening its own window; with no new view supplied, the
    // page's window.open gets no usable window.
    virtual HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) = 0;
};

#undef VIMLO_UNUSED_SLOT

#pragma GCC diagnostic pop

} // namespace vimlo

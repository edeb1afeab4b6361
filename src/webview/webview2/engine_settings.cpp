/*
 * Applies the window's settings to a new web view as a table of named steps. The base settings
 * object is first queried for its newer versions, and a step that needs a version the runtime
 * lacks is marked unavailable. One loop then runs the steps in table order, skips the unavailable
 * ones and stops at the first failure, which it reports with the step's name.
 */
#include "webview/webview2/engine_settings.h"

#include <functional>
#include <vector>

#include "platform/win32/com_ptr.h"
#include "platform/win32/wide_text.h"
#include "webview/webview2/webview2_environment.h"

namespace vimlo {
namespace {

// One row of the table in applyEngineSettings; name is used only in the failure text.
struct SettingStep {
    const char* name;
    // False when the runtime lacks the settings version that has the setting.
    bool available;
    // Call only when available is true: the function may go through a settings pointer that is
    // empty otherwise. It captures locals by reference, so it must not outlive
    // applyEngineSettings.
    std::function<HRESULT()> set;
};

BOOL flag(bool value) {
    return value ? TRUE : FALSE;
}

} // namespace

Result<void> applyEngineSettings(ICoreWebView2Settings* engine, const WindowSettings& settings) {
    auto base = ComPtr<ICoreWebView2Settings>::share(engine);
    const auto second = base.query<ICoreWebView2Settings2>(IID_ICoreWebView2Settings2);
    const auto fourth = base.query<ICoreWebView2Settings4>(IID_ICoreWebView2Settings4);
    const auto fifth = base.query<ICoreWebView2Settings5>(IID_ICoreWebView2Settings5);
    const auto sixth = base.query<ICoreWebView2Settings6>(IID_ICoreWebView2Settings6);
    const auto ninth = base.query<ICoreWebView2Settings9>(IID_ICoreWebView2Settings9);
    // A local, so that the pointer from c_str() is still valid when the step runs. Without a user
    // agent the text is empty and unused, as its step is unavailable.
    const std::wstring userAgent = widen(settings.userAgent.value_or(""));
    // One setting drives two steps, the zoom control and pinch zoom.
    const bool zoom = settings.zoomHotkeysEnabled;

    // In this order. No link-target bubble, the engine's own context menu, developer tools
    // off in this build; draggable title-bar regions of a page act as such.
    const std::vector<SettingStep> steps = {
        {"IsStatusBarEnabled", true, [&] { return engine->put_IsStatusBarEnabled(FALSE); }},
        {"AreDefaultContextMenusEnabled", true,
         [&] { return engine->put_AreDefaultContextMenusEnabled(TRUE); }},
        {"IsZoomControlEnabled", true,
         [&] { return engine->put_IsZoomControlEnabled(flag(zoom)); }},
        {"AreDevToolsEnabled", true, [&] { return engine->put_AreDevToolsEnabled(FALSE); }},
        {"IsScriptEnabled", true,
         [&] { return engine->put_IsScriptEnabled(flag(!settings.javascriptDisabled)); }},
        {"UserAgent", second && settings.userAgent,
         [&] { return second->put_UserAgent(userAgent.c_str()); }},
        {"IsGeneralAutofillEnabled", static_cast<bool>(fourth),
         [&] {
             return fourth->put_IsGeneralAutofillEnabled(flag(settings.generalAutofillEnabled));
         }},
        {"IsPinchZoomEnabled", static_cast<bool>(fifth),
         [&] { return fifth->put_IsPinchZoomEnabled(flag(zoom)); }},
        {"IsSwipeNavigationEnabled", static_cast<bool>(sixth),
         [&] { return sixth->put_IsSwipeNavigationEnabled(FALSE); }},
        {"IsNonClientRegionSupportEnabled", static_cast<bool>(ninth),
         [&] { return ninth->put_IsNonClientRegionSupportEnabled(TRUE); }},
    };
    for (const SettingStep& step : steps) {
        if (!step.available) {
            continue;
        }
        // Steps that already ran are not undone, so a failure leaves the engine partly configured.
        if (const HRESULT result = step.set(); FAILED(result)) {
            return Failure{std::string("the engine setting ") + step.name +
                           " could not be set: " + hresultText(result)};
        }
    }
    return succeeded();
}

} // namespace vimlo

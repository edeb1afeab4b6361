#pragma once

#include <array>
#include <string>

#include "com_object.h"

namespace vimlo::stand_in {

// The web view's settings, all versions in one object; every put_ is logged as
// "settings put_<Name> <value>", in the order the host makes them.
class Settings final : public ComObject {
  public:
    static constexpr const char* interfaceName = "ICoreWebView2Settings";
    Settings();

    // Properties in slot order: property k has get_ at slot 3 + 2k and put_ at 4 + 2k.
    static constexpr std::array<const char*, 18> names{
        "IsScriptEnabled",
        "IsWebMessageEnabled",
        "AreDefaultScriptDialogsEnabled",
        "IsStatusBarEnabled",
        "AreDevToolsEnabled",
        "AreDefaultContextMenusEnabled",
        "AreHostObjectsAllowed",
        "IsZoomControlEnabled",
        "IsBuiltInErrorPageEnabled",
        "UserAgent",
        "AreBrowserAcceleratorKeysEnabled",
        "IsPasswordAutosaveEnabled",
        "IsGeneralAutofillEnabled",
        "IsPinchZoomEnabled",
        "IsSwipeNavigationEnabled",
        "HiddenPdfToolbarItems",
        "IsReputationCheckingRequired",
        "IsNonClientRegionSupportEnabled",
    };
    // Position of "UserAgent" in names, the one property here with a text value. It must follow
    // that entry if the list changes, or the text functions land in the slots of an int property.
    static constexpr std::size_t userAgent = 9;

  private:
    template <std::size_t Property> static HRESULT STDMETHODCALLTYPE get(void* face, int* value);
    template <std::size_t Property> static HRESULT STDMETHODCALLTYPE put(void* face, int value);
    static HRESULT STDMETHODCALLTYPE getUserAgent(void* face, LPWSTR* value);
    static HRESULT STDMETHODCALLTYPE putUserAgent(void* face, LPCWSTR value);
    static const Slot* vtable();

    // One int per entry of names, so an index means the same property in both; position 9 keeps
    // its default because the text lives in userAgent_. A new property also needs an entry in the
    // defaults and two more slots in the table size, now 3 + 2 * 18 = 39.
    std::array<int, names.size()> values_;
    std::string userAgent_ = "Mozilla/5.0 (Windows NT 10.0; Win64; x64) StandIn/145.0";
};

// The profile of the web view; put_PreferredColorScheme is logged.
class Profile final : public ComObject {
  public:
    static constexpr const char* interfaceName = "ICoreWebView2Profile";
    Profile(std::string path, bool inPrivate);

  private:
    static HRESULT STDMETHODCALLTYPE getProfileName(void* face, LPWSTR* value);
    static HRESULT STDMETHODCALLTYPE getIsInPrivateModeEnabled(void* face, BOOL* value);
    static HRESULT STDMETHODCALLTYPE getProfilePath(void* face, LPWSTR* value);
    static HRESULT STDMETHODCALLTYPE getDownloadFolder(void* face, LPWSTR* value);
    static HRESULT STDMETHODCALLTYPE putDownloadFolder(void* face, LPCWSTR value);
    static HRESULT STDMETHODCALLTYPE getPreferredColorScheme(void* face, int* value);
    static HRESULT STDMETHODCALLTYPE putPreferredColorScheme(void* face, int value);
    static const Slot* vtable();

    std::string path_;
    // Set at construction only; the interface has a getter for it but no putter.
    bool inPrivate_;
    std::string downloadFolder_;
    int colorScheme_ = 0;
};

// Options for a controller, from the environment's CreateCoreWebView2ControllerOptions.
class ControllerOptions final : public ComObject {
  public:
    static constexpr const char* interfaceName = "ICoreWebView2ControllerOptions";
    ControllerOptions();
    // Tells whether a face belongs to this class; ask before using self<> on a pointer that came
    // from the host.
    static bool madeHere(void* face);
    std::string describe() const;
    bool inPrivate() const { return inPrivate_; }

  private:
    static HRESULT STDMETHODCALLTYPE getProfileName(void* face, LPWSTR* value);
    static HRESULT STDMETHODCALLTYPE putProfileName(void* face, LPCWSTR value);
    static HRESULT STDMETHODCALLTYPE getIsInPrivateModeEnabled(void* face, BOOL* value);
    static HRESULT STDMETHODCALLTYPE putIsInPrivateModeEnabled(void* face, BOOL value);
    static const Slot* vtable();

    std::string profileName_;
    bool inPrivate_ = false;
};

} // namespace vimlo::stand_in

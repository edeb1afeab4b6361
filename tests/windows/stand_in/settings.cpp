/*
 * Answers the host's calls on three COM objects through vtables built by hand. A slot holds a
 * plain static function; it gets the interface pointer as face, and where it needs the object's
 * fields, self<> leads from face to the object. The putters write a log line first and then store
 * the value, which the matching getter returns from then on. Each class builds its table once, on
 * first use, and its objects share it. The slot numbers are the contract with the host: with a
 * wrong one, the host would call a different function from the one it means.
 */
#include "settings.h"

#include <utility>

namespace vimlo::stand_in {
namespace {

// The engine's defaults, in the order of Settings::names.
constexpr std::array<int, 18> defaults{1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 1, 1, 1, 0, 1, 0};

// Fills slots 3 to 38 by folding over the property indexes 0 to 17: index 1 gets slots 5 and 6,
// index 17 gets 37 and 38, hence the table size of 39. Index 9 is passed over because its value is
// text and needs other signatures. The functions come in through generic lambdas written inside
// Settings, since get and put are private there.
template <std::size_t... Property>
void setProperties(Vtable<Settings, 39>& table, std::index_sequence<Property...>, auto getter,
                   auto putter) {
    ((Property == Settings::userAgent
          ? void()
          : void(table.set(3 + 2 * Property, getter.template operator()<Property>())
                     .set(4 + 2 * Property, putter.template operator()<Property>()))),
     ...);
}

} // namespace

// values_ has no initializer of its own, so the assignment here is what gives a getter a defined
// value before the first put.
Settings::Settings() : ComObject("Settings", vtable(), offeredVersions("settings", settingsChain)) {
    values_ = defaults;
}

// A call through the vtable carries no property index, so each property needs its own
// instantiation with the index fixed at compile time.
template <std::size_t Property> HRESULT STDMETHODCALLTYPE Settings::get(void* face, int* value) {
    *value = self<Settings>(face)->values_[Property];
    return S_OK;
}

// The int is stored as given, without a range check. For example, put<1>(0) logs "settings
// put_IsWebMessageEnabled 0", and get<1> then yields 0.
template <std::size_t Property> HRESULT STDMETHODCALLTYPE Settings::put(void* face, int value) {
    record(std::string("settings put_") + names[Property] + " " + std::to_string(value));
    self<Settings>(face)->values_[Property] = value;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE Settings::getUserAgent(void* face, LPWSTR* value) {
    *value = taskMemoryCopy(wide(self<Settings>(face)->userAgent_));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE Settings::putUserAgent(void* face, LPCWSTR value) {
    record("settings put_UserAgent " + shown(value));
    self<Settings>(face)->userAgent_ = utf8(value);
    return S_OK;
}

const Slot* Settings::vtable() {
    static const auto table = [] {
        Vtable<Settings, 39> made;
        setProperties(
            made, std::make_index_sequence<names.size()>(),
            []<std::size_t Property>() { return &get<Property>; },
            []<std::size_t Property>() { return &put<Property>; });
        // Fills the pair that setProperties left out: 3 + 2 * 9 = 21 for the getter and 22 for the
        // putter.
        made.set(3 + 2 * userAgent, &getUserAgent).set(4 + 2 * userAgent, &putUserAgent);
        return made;
    }();
    return table.slots();
}

Profile::Profile(std::string path, bool inPrivate)
    : ComObject("Profile", vtable(), profileChain), path_(std::move(path)), inPrivate_(inPrivate) {}

// Profile stores no name, so the answer is fixed, whatever name a ControllerOptions holds.
HRESULT STDMETHODCALLTYPE Profile::getProfileName(void*, LPWSTR* value) {
    *value = taskMemoryCopy(L"Default");
    return S_OK;
}

HRESULT STDMETHODCALLTYPE Profile::getIsInPrivateModeEnabled(void* face, BOOL* value) {
    *value = self<Profile>(face)->inPrivate_;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE Profile::getProfilePath(void* face, LPWSTR* value) {
    *value = taskMemoryCopy(wide(self<Profile>(face)->path_));
    return S_OK;
}

// Yields an empty text until the host has put a folder.
HRESULT STDMETHODCALLTYPE Profile::getDownloadFolder(void* face, LPWSTR* value) {
    *value = taskMemoryCopy(wide(self<Profile>(face)->downloadFolder_));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE Profile::putDownloadFolder(void* face, LPCWSTR value) {
    record("profile put_DefaultDownloadFolderPath " + shown(value));
    self<Profile>(face)->downloadFolder_ = utf8(value);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE Profile::getPreferredColorScheme(void* face, int* value) {
    *value = self<Profile>(face)->colorScheme_;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE Profile::putPreferredColorScheme(void* face, int value) {
    record("profile put_PreferredColorScheme " + std::to_string(value));
    self<Profile>(face)->colorScheme_ = value;
    return S_OK;
}

const Slot* Profile::vtable() {
    static const auto table = Vtable<Profile, 10>()
                                  .set(3, &getProfileName)
                                  .set(4, &getIsInPrivateModeEnabled)
                                  .set(5, &getProfilePath)
                                  .set(6, &getDownloadFolder)
                                  .set(7, &putDownloadFolder)
                                  .set(8, &getPreferredColorScheme)
                                  .set(9, &putPreferredColorScheme);
    return table.slots();
}

ControllerOptions::ControllerOptions()
    : ComObject("ControllerOptions", vtable(), controllerOptionsChain) {}

// Objects of this class point at the one static table, so an equal table address identifies the
// class. The pointer is read through, so face must not be null.
bool ControllerOptions::madeHere(void* face) {
    return static_cast<Face*>(face)->vtable == vtable();
}

std::string ControllerOptions::describe() const {
    return "ProfileName=\"" + escaped(profileName_) +
           "\" IsInPrivateModeEnabled=" + std::to_string(inPrivate_);
}

HRESULT STDMETHODCALLTYPE ControllerOptions::getProfileName(void* face, LPWSTR* value) {
    *value = taskMemoryCopy(wide(self<ControllerOptions>(face)->profileName_));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE ControllerOptions::putProfileName(void* face, LPCWSTR value) {
    record("controller options put_ProfileName " + shown(value));
    self<ControllerOptions>(face)->profileName_ = utf8(value);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE ControllerOptions::getIsInPrivateModeEnabled(void* face, BOOL* value) {
    *value = self<ControllerOptions>(face)->inPrivate_;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE ControllerOptions::putIsInPrivateModeEnabled(void* face, BOOL value) {
    record("controller options put_IsInPrivateModeEnabled " + std::to_string(value));
    // The log has the raw number while the field keeps only true or false: a put of 5 logs 5 and
    // reads back as 1.
    self<ControllerOptions>(face)->inPrivate_ = value != FALSE;
    return S_OK;
}

const Slot* ControllerOptions::vtable() {
    static const auto table = Vtable<ControllerOptions, 7>()
                                  .set(3, &getProfileName)
                                  .set(4, &putProfileName)
                                  .set(5, &getIsInPrivateModeEnabled)
                                  .set(6, &putIsInPrivateModeEnabled);
    return table.slots();
}

} // namespace vimlo::stand_in

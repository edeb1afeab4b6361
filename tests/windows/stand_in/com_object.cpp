#include "com_object.h"

#include <map>
#include <mutex>
#include <sstream>

namespace vimlo::stand_in {
namespace {

std::mutex liveMutex;
std::map<std::string, int>& liveCounts() {
    static std::map<std::string, int> counts;
    return counts;
}

using ReleaseMethod = ULONG(STDMETHODCALLTYPE*)(void*);

ULONG callCounting(void* object, int slot) {
    // A COM pointer's first word is its vtable address, so this reads the table and calls the
    // entry; IUnknown puts AddRef at slot 1 and Release at slot 2.
    return (*static_cast<ReleaseMethod**>(object))[slot](object);
}

// The interface's name where the stand-in knows it, else its id.
std::string idText(const GUID& id) {
    const std::span<const KnownInterface> families[] = {
        environmentChain,  controllerOptionsChain, controllerChain,  webviewChain,
        settingsChain,     profileChain,           messageArgsChain, resourceRequestedArgsChain,
        newWindowArgsChain};
    for (const auto family : families) {
        for (const KnownInterface& known : family) {
            if (IsEqualGUID(id, known.id)) {
                return known.name;
            }
        }
    }
    char text[40];
    std::snprintf(text, sizeof(text), "%08lx-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", id.Data1,
                  id.Data2, id.Data3, id.Data4[0], id.Data4[1], id.Data4[2], id.Data4[3],
                  id.Data4[4], id.Data4[5], id.Data4[6], id.Data4[7]);
    return text;
}

} // namespace

ComObject::ComObject(const char* kind, const Slot* vtable,
                     std::span<const KnownInterface> interfaces)
    : face_{vtable, this}, kind_(kind), interfaces_(interfaces) {
    const std::lock_guard lock(liveMutex);
    ++liveCounts()[kind_];
}

ComObject::~ComObject() {
    const std::lock_guard lock(liveMutex);
    // A kind that reaches zero is erased, so that liveObjects can report "none" instead of listing
    // kinds with a count of 0.
    if (--liveCounts()[kind_] == 0) {
        liveCounts().erase(kind_);
    }
}

ULONG ComObject::addRef() {
    return ++references_;
}

ULONG ComObject::release() {
    // The count is kept in a local because references_ is gone once the object has deleted itself.
    const ULONG left = --references_;
    if (left == 0) {
        delete this;
    }
    return left;
}

HRESULT ComObject::query(const GUID& id, void** out) {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = nullptr;
    bool known = IsEqualGUID(id, unknownId);
    for (const KnownInterface& offered : interfaces_) {
        known = known || IsEqualGUID(id, offered.id);
    }
    if (!known) {
        record(std::string("QueryInterface ") + kind_ + " " + idText(id) + " -> E_NOINTERFACE");
        return E_NOINTERFACE;
    }
    *out = share();
    return S_OK;
}

std::span<const KnownInterface> offeredVersions(std::string_view family,
                                                std::span<const KnownInterface> chain) {
    std::istringstream limits(utf8(environmentValue(L"VIMLO_STAND_IN_VERSIONS")));
    for (std::string limit; limits >> limit;) {
        // The '=' must follow the family name directly, so "controller" does not match an entry
        // for a longer name that begins with it. With "webview=12 settings=4", the family
        // "settings" skips the first entry and gets the first 4 interfaces of its chain, or the
        // whole chain if that is shorter.
        if (limit.starts_with(family) && limit.size() > family.size() &&
            limit[family.size()] == '=') {
            const std::size_t highest = std::stoul(limit.substr(family.size() + 1));
            return chain.first(std::min(highest, chain.size()));
        }
    }
    return chain;
}

std::string liveObjects() {
    // The lock is tried, not awaited, so the report cannot hang on a mutex that another thread
    // still holds.
    const std::unique_lock lock(liveMutex, std::try_to_lock);
    if (!lock.owns_lock()) {
        return "<busy>";
    }
    std::string text;
    for (const auto& [kind, count] : liveCounts()) {
        text += (text.empty() ? "" : ", ") + kind + " " + std::to_string(count);
    }
    return text.empty() ? "none" : text;
}

HRESULT STDMETHODCALLTYPE queryInterfaceSlot(void* face, const GUID* id, void** out) {
    return static_cast<Face*>(face)->owner->query(*id, out);
}

ULONG STDMETHODCALLTYPE addRefSlot(void* face) {
    return static_cast<Face*>(face)->owner->addRef();
}

ULONG STDMETHODCALLTYPE releaseSlot(void* face) {
    return static_cast<Face*>(face)->owner->release();
}

HostObject::HostObject(void* object) : object_(object) {
    if (object_ != nullptr) {
        callCounting(object_, 1);
    }
}

HostObject::HostObject(const HostObject& other) : HostObject(other.object_) {}

// The parameter is a copy with its own reference; after the swap it carries the old pointer and
// releases it on return, which also makes self-assignment work.
HostObject& HostObject::operator=(HostObject other) {
    std::swap(object_, other.object_);
    return *this;
}

HostObject::~HostObject() {
    if (object_ != nullptr) {
        callCounting(object_, 2);
    }
}

} // namespace vimlo::stand_in

#pragma once

#include <unknwn.h>

#include <utility>

namespace vimlo {

// Owns one reference to a COM object.
template <typename Interface> class ComPtr {
  public:
    ComPtr() = default;
    // Takes over a reference the caller already holds.
    static ComPtr adopt(Interface* object) {
        ComPtr owned;
        owned.object_ = object;
        return owned;
    }
    // Adds a reference of its own.
    static ComPtr share(Interface* object) {
        if (object != nullptr) {
            object->AddRef();
        }
        return adopt(object);
    }
    ComPtr(const ComPtr& other) : object_(other.object_) {
        if (object_ != nullptr) {
            object_->AddRef();
        }
    }
    ComPtr(ComPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    ~ComPtr() {
        if (object_ != nullptr) {
            object_->Release();
        }
    }

    Interface* get() const { return object_; }
    Interface* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }
    // For out-parameters: releases the current object first.
    Interface** put() {
        *this = ComPtr();
        return &object_;
    }

    // The object's `Other` interface; none where it has none.
    template <typename Other> ComPtr<Other> query(const GUID& iid) const {
        ComPtr<Other> other;
        if (object_ != nullptr) {
            object_->QueryInterface(iid, reinterpret_cast<void**>(other.put()));
        }
        return other;
    }

  private:
    Interface* object_ = nullptr;
};

} // namespace vimlo

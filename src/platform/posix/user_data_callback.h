#pragma once

#include <glib.h>

#include <memory>
#include <utility>

namespace vimlo {

// A C++ callable handed to a GLib-style API as a plain callback, its user data and, where the
// API takes one, its destroy notify. The callback's type is spelled once, as the API's
// arguments without the user data, and the C function made from it has exactly the type the
// API wants, so a callable for another callback does not compile instead of reading arguments
// that are not there.
template <typename Signature> struct UserDataCallback;

template <typename Result, typename... Args> struct UserDataCallback<Result(Args...)> {
    Result (*function)(Args..., gpointer);
    gpointer data;
    // Lets go of the callable; for the API's destroy notify. Null for a callback made by
    // `callOnce`, which lets go of it itself, and by `duringTheCall`, which owns nothing.
    GDestroyNotify destroy;
};

namespace user_data_callback {

template <typename Signature> struct Make;
template <typename Result, typename... Args> struct Make<Result(Args...)> {
    template <typename Callable> static Result call(Args... args, gpointer data) {
        return (*static_cast<Callable*>(data))(args...);
    }
    template <typename Callable> static Result callAndRelease(Args... args, gpointer data) {
        const std::unique_ptr<Callable> callable(static_cast<Callable*>(data));
        return (*callable)(args...);
    }
    template <typename Callable> static void release(gpointer data) {
        delete static_cast<Callable*>(data);
    }

    template <typename Callable> static UserDataCallback<Result(Args...)> kept(Callable callable) {
        return {&call<Callable>, new Callable(std::move(callable)), &release<Callable>};
    }
    template <typename Callable> static UserDataCallback<Result(Args...)> once(Callable callable) {
        return {&callAndRelease<Callable>, new Callable(std::move(callable)), nullptr};
    }
    template <typename Callable>
    static UserDataCallback<Result(Args...)> borrowed(Callable& callable) {
        return {&call<Callable>, &callable, nullptr};
    }
};

} // namespace user_data_callback

// For an API that keeps the callback until it calls the destroy notify it was given.
template <typename Signature, typename Callable>
UserDataCallback<Signature> keptUntilDestroyed(Callable callable) {
    return user_data_callback::Make<Signature>::kept(std::move(callable));
}

// For an API that calls the callback exactly once and takes no destroy notify (an
// asynchronous call's completion): the callable goes after that call.
template <typename Signature, typename Callable>
UserDataCallback<Signature> callOnce(Callable callable) {
    return user_data_callback::Make<Signature>::once(std::move(callable));
}

// For an API that calls the callback only while it runs (a walk over a container's children):
// the callable stays the caller's.
template <typename Signature, typename Callable>
UserDataCallback<Signature> duringTheCall(Callable& callable) {
    return user_data_callback::Make<Signature>::borrowed(callable);
}

} // namespace vimlo

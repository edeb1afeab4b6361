/*
 * Connects type-erased handlers to GObject signals and ends the process when a handler's shape
 * does not match the signal. The header's templates reduce each callable to a shape, a C function
 * and a heap pointer; connect() checks the shape against what GLib reports before it registers
 * them. The connection then holds a weak reference and a handler id, where id 0 means nothing to
 * disconnect, so it never keeps the instance alive.
 */
#include "platform/posix/signal_connection.h"

#include <string>

#include "platform/fail_fast.h"

namespace vimlo {
namespace {

// Compares the fundamental type, so a derived type such as a widget class counts as G_TYPE_OBJECT.
bool holdsPointer(GType type) {
    switch (G_TYPE_FUNDAMENTAL(type)) {
    case G_TYPE_POINTER:
    case G_TYPE_STRING:
    case G_TYPE_BOXED:
    case G_TYPE_OBJECT:
    case G_TYPE_INTERFACE:
    case G_TYPE_PARAM:
    case G_TYPE_VARIANT:
        return true;
    default:
        return false;
    }
}

bool holdsInteger(GType type) {
    switch (G_TYPE_FUNDAMENTAL(type)) {
    case G_TYPE_CHAR:
    case G_TYPE_UCHAR:
    case G_TYPE_BOOLEAN:
    case G_TYPE_INT:
    case G_TYPE_UINT:
    case G_TYPE_LONG:
    case G_TYPE_ULONG:
    case G_TYPE_INT64:
    case G_TYPE_UINT64:
    case G_TYPE_ENUM:
    case G_TYPE_FLAGS:
        return true;
    default:
        return false;
    }
}

bool holdsFloating(GType type) {
    return G_TYPE_FUNDAMENTAL(type) == G_TYPE_FLOAT || G_TYPE_FUNDAMENTAL(type) == G_TYPE_DOUBLE;
}

[[noreturn]] void refuse(std::string_view signal, std::string_view why) {
    failFast("signal handler for \"" + std::string(signal) + "\": " + std::string(why));
}

} // namespace

void SignalConnection::connect(gpointer instance, std::string_view signal,
                               const HandlerShape& shape, GCallback invoke, gpointer handler,
                               GClosureNotify releaseHandler, SignalStage stage) {
    if (!G_IS_OBJECT(instance)) {
        refuse(signal, "no object to connect to");
    }
    const std::string name(signal);
    guint signalId = 0;
    GQuark detail = 0;
    // Accepts a detailed name such as "notify::title"; TRUE lets GLib create the detail's quark if
    // it is new.
    if (!g_signal_parse_name(name.c_str(), G_OBJECT_TYPE(instance), &signalId, &detail, TRUE)) {
        refuse(signal, "the object has no such signal");
    }
    GSignalQuery query{};
    g_signal_query(signalId, &query);

    const auto fits = [](ValueKind kind, GType type) {
        // GLib may mix this flag into a signal's types; left in, it would spoil the comparisons
        // below.
        type &= ~G_SIGNAL_TYPE_STATIC_SCOPE;
        switch (kind) {
        case ValueKind::none:
            return type == G_TYPE_NONE;
        case ValueKind::pointer:
            return holdsPointer(type);
        case ValueKind::integer:
            return holdsInteger(type);
        case ValueKind::floating:
            return holdsFloating(type);
        case ValueKind::other:
            return false;
        }
        return false;
    };
    if (!fits(shape.result, query.return_type)) {
        refuse(signal, "the handler's result does not fit the signal's");
    }
    // Must come before the loop, which indexes `parameters` by the signal's own count. A handler
    // taking (instance, int) has a count of 1, and the trailing `other` in its array is never
    // compared.
    if (shape.parameterCount != query.n_params) {
        refuse(signal, "the handler takes " + std::to_string(shape.parameterCount) +
                           " arguments after the instance, the signal gives " +
                           std::to_string(query.n_params));
    }
    for (guint i = 0; i < query.n_params; ++i) {
        if (!fits(shape.parameters[i], query.param_types[i])) {
            refuse(signal, "argument " + std::to_string(i + 1) + " does not fit the signal's");
        }
    }

    // Reached only once every check has passed; a handler held from before goes first, as its id
    // is about to be overwritten.
    disconnect();
    g_weak_ref_set(&instance_, instance);
    // GLib owns `handler` from here and calls `releaseHandler` when the closure goes.
    handler_ = g_signal_connect_data(instance, name.c_str(), invoke, handler, releaseHandler,
                                     stage == SignalStage::afterDefault ? G_CONNECT_AFTER
                                                                        : GConnectFlags{});
}

SignalConnection::SignalConnection(SignalConnection&& other) noexcept {
    *this = std::move(other);
}

SignalConnection& SignalConnection::operator=(SignalConnection&& other) noexcept {
    if (this != &other) {
        disconnect();
        // A GWeakRef is registered by its address and cannot be copied bytewise, so the target is
        // read out as a strong reference, set here and released again.
        gpointer instance = g_weak_ref_get(&other.instance_);
        g_weak_ref_set(&instance_, instance);
        if (instance) {
            g_object_unref(instance);
        }
        g_weak_ref_set(&other.instance_, nullptr);
        handler_ = std::exchange(other.handler_, 0);
    }
    return *this;
}

SignalConnection::~SignalConnection() {
    disconnect();
    g_weak_ref_clear(&instance_);
}

void SignalConnection::disconnect() {
    if (handler_ == 0) {
        return;
    }
    // Once the instance is disposed GLib has dropped its handlers and freed each handler's data.
    if (gpointer instance = g_weak_ref_get(&instance_)) {
        // The handler may have been disconnected by other means while the instance lives on, and
        // GLib warns about an unknown id.
        if (g_signal_handler_is_connected(instance, handler_)) {
            g_signal_handler_disconnect(instance, handler_);
        }
        g_object_unref(instance);
    }
    g_weak_ref_set(&instance_, nullptr);
    handler_ = 0;
}

void SignalConnection::keepWithInstance() {
    // Forgets the handler without disconnecting it, so the destructor finds id 0 and does nothing.
    g_weak_ref_set(&instance_, nullptr);
    handler_ = 0;
}

bool SignalConnection::connected() const {
    if (handler_ == 0) {
        return false;
    }
    // A strong reference keeps the instance alive during the query; null means it is gone, and its
    // handlers with it.
    gpointer instance = g_weak_ref_get(&instance_);
    if (!instance) {
        return false;
    }
    const bool connected = g_signal_handler_is_connected(instance, handler_);
    g_object_unref(instance);
    return connected;
}

} // namespace vimlo

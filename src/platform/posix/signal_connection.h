#pragma once

#include <glib-object.h>

#include <string_view>
#include <type_traits>
#include <utility>

namespace vimlo {

// Whether a handler runs before or after the signal's own default handler.
enum class SignalStage { beforeDefault, afterDefault };

// One handler connected to one signal of one GObject, disconnected when this is destroyed.
// The handler takes the signal's arguments as GLib documents them, the instance first; their
// number and kinds are checked against the signal when connecting, so that a handler written for
// another signal stops the program at once instead of reading arguments that are not there.
class SignalConnection {
  public:
    SignalConnection() = default;

    // Connects a callable with a fixed signature (a lambda with typed parameters).
    template <typename Instance, typename Handler>
    SignalConnection(Instance* instance, std::string_view signal, Handler handler,
                     SignalStage stage = SignalStage::beforeDefault);

    // Connects a member function of an owner that outlives the connection.
    template <typename Instance, typename Owner, typename Result, typename... Args>
    SignalConnection(Instance* instance, std::string_view signal, Owner* owner,
                     Result (Owner::*member)(Args...),
                     SignalStage stage = SignalStage::beforeDefault);

    SignalConnection(const SignalConnection&) = delete;
    SignalConnection& operator=(const SignalConnection&) = delete;
    SignalConnection(SignalConnection&& other) noexcept;
    SignalConnection& operator=(SignalConnection&& other) noexcept;
    ~SignalConnection();

    // Stops the handler now; the instance may already be gone.
    void disconnect();
    // Leaves the handler connected for as long as the instance lives (GLib frees it with the
    // instance), for a handler that needs nothing that could go first.
    void keepWithInstance();
    bool connected() const;

  private:
    // What GLib needs to check a handler against a signal, without the handler's type.
    enum class ValueKind { none, pointer, integer, floating, other };
    struct HandlerShape {
        ValueKind result;
        const ValueKind* parameters; // after the instance
        std::size_t parameterCount;
    };

    template <typename T> static constexpr ValueKind kindOf() {
        if constexpr (std::is_void_v<T>) {
            return ValueKind::none;
        } else if constexpr (std::is_pointer_v<T>) {
            return ValueKind::pointer;
        } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
            return ValueKind::integer;
        } else if constexpr (std::is_floating_point_v<T>) {
            return ValueKind::floating;
        } else {
            return ValueKind::other;
        }
    }

    template <typename Signature> struct Call;
    template <typename Class, typename Result, typename InstanceArg, typename... Args>
    struct Call<Result (Class::*)(InstanceArg, Args...) const> {
        static_assert(std::is_pointer_v<InstanceArg>, "a signal handler takes the instance first");
        static constexpr ValueKind parameters[sizeof...(Args) + 1] = {kindOf<Args>()...,
                                                                      ValueKind::other};
        static constexpr HandlerShape shape{kindOf<Result>(), parameters, sizeof...(Args)};

        template <typename Handler>
        static Result invoke(InstanceArg instance, Args... args, gpointer handler) {
            return (*static_cast<Handler*>(handler))(instance, args...);
        }
    };
    template <typename Class, typename Result, typename... Args>
    struct Call<Result (Class::*)(Args...)> : Call<Result (Class::*)(Args...) const> {};

    template <typename Handler> static void release(gpointer handler, GClosure*) {
        delete static_cast<Handler*>(handler);
    }

    void connect(gpointer instance, std::string_view signal, const HandlerShape& shape,
                 GCallback invoke, gpointer handler, GClosureNotify releaseHandler,
                 SignalStage stage);

    mutable GWeakRef instance_{};
    gulong handler_ = 0;
};

template <typename Instance, typename Handler>
SignalConnection::SignalConnection(Instance* instance, std::string_view signal, Handler handler,
                                   SignalStage stage) {
    using Shape = Call<decltype(&Handler::operator())>;
    connect(instance, signal, Shape::shape,
            reinterpret_cast<GCallback>(&Shape::template invoke<Handler>),
            new Handler(std::move(handler)), &release<Handler>, stage);
}

template <typename Instance, typename Owner, typename Result, typename... Args>
SignalConnection::SignalConnection(Instance* instance, std::string_view signal, Owner* owner,
                                   Result (Owner::*member)(Args...), SignalStage stage)
    : SignalConnection(
          instance, signal,
          [owner, member](Args... args) -> Result { return (owner->*member)(args...); }, stage) {}

} // namespace vimlo

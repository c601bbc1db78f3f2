#pragma once

#include "core/events/EventBusError.h"
#include "core/events/EventKind.h"

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace game {

// One listener of the event bus: a handler bound to an owner object, with a fixed list of 0 to 3
// parameters (its kind). Two listeners are the same listener when they have the same owner, the
// same handler and the same kind; that is how RemoveEventListener finds what AddEventListener
// added. Handlers take their parameters by value or by const reference.
//
//   Listener(this, &AssetCoin::OnMoneyChanged)            // identity: (this, the method)
//   Listener(this, "OnZoom", [this](bool on) { ... })     // identity: (this, the key "OnZoom")
//   Listener(&FreeFunction)                               // identity: the function
//
// Copies share the handler; copying a listener is cheap.
class Listener {
public:
    template <class Object, class Class, class R, class... Params>
    requires std::is_base_of_v<Class, Object> Listener(Object* owner, R (Class::*method)(Params...));

    template <class Object, class Class, class R, class... Params>
    requires std::is_base_of_v<Class, Object> Listener(const Object* owner, R (Class::*method)(Params...) const);

    template <class R, class... Params>
    explicit Listener(R (*function)(Params...));

    // Any callable with a fixed parameter list (a lambda, a std::function); `key` names the
    // handler, so the add and the remove may use different lambda objects.
    template <class Callable>
    Listener(const void* owner, std::string key, Callable&& callable);

    const EventKind& Kind() const { return *kind_; }
    const void* Owner() const { return owner_; }

    bool operator==(const Listener& other) const;

    // Calls the handler; `args` points at one value per parameter, of exactly this listener's
    // kind (the caller has compared the kinds).
    void Invoke(const void* const* args) const { handler_->Invoke(args); }

private:
    struct Handler {
        virtual ~Handler() = default;
        virtual void Invoke(const void* const* args) const = 0;
        virtual bool SameAs(const Handler& other) const = 0;
    };

    template <class P>
    static constexpr bool IsParameter = std::is_convertible_v<const std::remove_cvref_t<P>&, P>;

    template <class... Params>
    static const EventKind& KindOf() {
        static_assert((IsParameter<Params> && ...),
                      "an event listener takes its parameters by value or by const reference");
        return EventKind::Of<std::remove_cvref_t<Params>...>();
    }

    // Calls `fn` with args[0..n) cast back to the parameter types.
    template <class... Params, class Fn, std::size_t... I>
    static void Call(Fn&& fn, [[maybe_unused]] const void* const* args, std::index_sequence<I...>) {
        fn(*static_cast<const std::remove_cvref_t<Params>*>(args[I])...);
    }

    template <class Target, class Method, class... Params>
    struct MethodHandler final : Handler {
        MethodHandler(Target* t, Method m) : target(t), method(m) {}
        void Invoke(const void* const* args) const override {
            Call<Params...>([this](const auto&... a) { (target->*method)(a...); }, args,
                            std::index_sequence_for<Params...>{});
        }
        bool SameAs(const Handler& other) const override {
            const auto* same = dynamic_cast<const MethodHandler*>(&other);
            return same != nullptr && same->method == method;
        }
        Target* target;
        Method method;
    };

    template <class Function, class... Params>
    struct FunctionHandler final : Handler {
        explicit FunctionHandler(Function f) : function(f) {}
        void Invoke(const void* const* args) const override {
            Call<Params...>(function, args, std::index_sequence_for<Params...>{});
        }
        bool SameAs(const Handler& other) const override {
            const auto* same = dynamic_cast<const FunctionHandler*>(&other);
            return same != nullptr && same->function == function;
        }
        Function function;
    };

    struct KeyedHandlerBase : Handler {
        explicit KeyedHandlerBase(std::string k) : key(std::move(k)) {}
        bool SameAs(const Handler& other) const override {
            const auto* keyed = dynamic_cast<const KeyedHandlerBase*>(&other);
            return keyed != nullptr && keyed->key == key;
        }
        std::string key;
    };

    template <class Fn, class... Params>
    struct KeyedHandler final : KeyedHandlerBase {
        KeyedHandler(std::string k, Fn f) : KeyedHandlerBase(std::move(k)), fn(std::move(f)) {}
        void Invoke(const void* const* args) const override {
            Call<Params...>(fn, args, std::index_sequence_for<Params...>{});
        }
        mutable Fn fn; // mutable lambdas may keep state between calls
    };

    // The parameter list of a callable's call operator, or of a function pointer.
    template <class... Params>
    struct TypeList {};
    template <class T>
    struct CallParameters : CallParameters<decltype(&T::operator())> {};
    template <class C, class R, class... P>
    struct CallParameters<R (C::*)(P...)> {
        using Type = TypeList<P...>;
    };
    template <class C, class R, class... P>
    struct CallParameters<R (C::*)(P...) const> {
        using Type = TypeList<P...>;
    };
    template <class C, class R, class... P>
    struct CallParameters<R (C::*)(P...) noexcept> {
        using Type = TypeList<P...>;
    };
    template <class C, class R, class... P>
    struct CallParameters<R (C::*)(P...) const noexcept> {
        using Type = TypeList<P...>;
    };
    template <class R, class... P>
    struct CallParameters<R (*)(P...)> {
        using Type = TypeList<P...>;
    };
    template <class R, class... P>
    struct CallParameters<R (*)(P...) noexcept> {
        using Type = TypeList<P...>;
    };

    template <class Fn, class... Params>
    void BindKeyed(std::string key, Fn fn, TypeList<Params...>) {
        kind_ = &KindOf<Params...>();
        handler_ = std::make_shared<KeyedHandler<Fn, Params...>>(std::move(key), std::move(fn));
    }

    const void* owner_;
    const EventKind* kind_;
    std::shared_ptr<const Handler> handler_;
};

template <class Object, class Class, class R, class... Params>
requires std::is_base_of_v<Class, Object> Listener::Listener(Object* owner, R (Class::*method)(Params...))
    : owner_(static_cast<Class*>(owner)), kind_(&KindOf<Params...>()) {
    if (owner == nullptr || method == nullptr)
        EventBusError::Raise("an event listener needs an owner object and a member function");
    using Method = R (Class::*)(Params...);
    handler_ = std::make_shared<MethodHandler<Class, Method, Params...>>(static_cast<Class*>(owner), method);
}

template <class Object, class Class, class R, class... Params>
requires std::is_base_of_v<Class, Object> Listener::Listener(const Object* owner, R (Class::*method)(Params...) const)
    : owner_(static_cast<const Class*>(owner)), kind_(&KindOf<Params...>()) {
    if (owner == nullptr || method == nullptr)
        EventBusError::Raise("an event listener needs an owner object and a member function");
    using Method = R (Class::*)(Params...) const;
    handler_ =
        std::make_shared<MethodHandler<const Class, Method, Params...>>(static_cast<const Class*>(owner), method);
}

template <class R, class... Params>
Listener::Listener(R (*function)(Params...)) : owner_(nullptr), kind_(&KindOf<Params...>()) {
    if (function == nullptr) EventBusError::Raise("an event listener needs a function");
    handler_ = std::make_shared<FunctionHandler<R (*)(Params...), Params...>>(function);
}

template <class Callable>
Listener::Listener(const void* owner, std::string key, Callable&& callable) : owner_(owner), kind_(nullptr) {
    using Fn = std::decay_t<Callable>;
    if constexpr (std::is_constructible_v<bool, const Fn&>) {
        if (!static_cast<bool>(callable)) EventBusError::Raise("an event listener \"" + key + "\" has no handler");
    }
    BindKeyed(std::move(key), Fn(std::forward<Callable>(callable)), typename CallParameters<Fn>::Type{});
}

} // namespace game

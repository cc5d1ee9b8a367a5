#pragma once
// Every event handler, timer tick, the start-up sequence and the close handler run through
// dispatch(), so an error ends the handler, is reported, and the program goes on.

#include <functional>
#include <type_traits>
#include <utility>

class QString;

// Runs handler. An exception that escapes it is shown by showErrorReport (its
// currentErrorMessage()) and false is returned; true otherwise. Never throws.
bool dispatch(const std::function<void()>& handler) noexcept;

// The message of the exception being handled, for the user: a std::exception's what() read
// as UTF-8, or "Unknown error" for anything else and for an empty message. Call it only inside
// a catch handler. Never throws.
QString currentErrorMessage() noexcept;

namespace dispatch_detail {
// Calls f with the signal's arguments when it takes them, else with none.
template <class F, class... Args> void invokeHandler(F& f, Args&&... args) {
    if constexpr (std::is_invocable_v<F&, Args...>) {
        f(std::forward<Args>(args)...);
    } else {
        f();
    }
}
} // namespace dispatch_detail

// Wraps f for a signal connection: connect(b, &X::clicked, this, handler([this] { ... }));
// The signal's arguments are passed on when f takes them.
template <class F> auto handler(F f) {
    return [f = std::move(f)](auto&&... args) mutable {
        dispatch([&] { dispatch_detail::invokeHandler(f, std::forward<decltype(args)>(args)...); });
    };
}

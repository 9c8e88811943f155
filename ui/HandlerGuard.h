#pragma once

#include <QString>

#include <functional>
#include <utility>

namespace tallimo {

// The error box's text: a full stop is added when the message's last character sorts
// after ".", so "Floating point overflow" reads "Floating point overflow.".
QString ErrorBoxText(const QString& message);

// Runs one event handler. An error that escapes it is shown in the error box and the rest
// of the handler is dropped; nothing ever unwinds into Qt's event dispatch.
void RunGuarded(const std::function<void()>& handler) noexcept;

// Wraps a handler for connect(): the result runs the handler inside RunGuarded.
template <class Handler>
auto Guarded(Handler handler) {
    return [handler = std::move(handler)](auto&&... args) {
        RunGuarded([&] { handler(std::forward<decltype(args)>(args)...); });
    };
}

} // namespace tallimo

// An event handler installed on a target for as long as its owner keeps it:
// the routine and the installed handler go together and are removed when
// the object is reset, assigned over or destroyed.
#pragma once

#include "UI/UIToolkit.h"

#include <span>

class ScopedEventHandler {
public:
    ScopedEventHandler() = default;
    // Installs proc for the event types on the target (none: nothing is
    // installed, installed() is false).
    ScopedEventHandler(EventTargetRef target, EventHandlerProcPtr proc, std::span<const EventTypeSpec> types,
                       void* userData);
    ScopedEventHandler(const ScopedEventHandler&) = delete;
    ScopedEventHandler& operator=(const ScopedEventHandler&) = delete;
    ScopedEventHandler(ScopedEventHandler&& other) noexcept;
    ScopedEventHandler& operator=(ScopedEventHandler&& other) noexcept;
    ~ScopedEventHandler() { reset(); }

    // Removes the handler and disposes its routine; nothing when none is
    // installed.
    void reset();
    bool installed() const { return handler_ != nullptr; }
    EventHandlerRef get() const { return handler_; }

private:
    EventHandlerUPP upp_ = nullptr;
    EventHandlerRef handler_ = nullptr;
};

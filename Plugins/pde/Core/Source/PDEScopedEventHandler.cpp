/*
 * Keeps an installed event handler and the UPP it calls through as one owned pair, which moves
 * between objects by leaving nulls behind so that reset() frees each pair once.
 */
#include "PDEScopedEventHandler.h"

#include <utility>

ScopedEventHandler::ScopedEventHandler(EventTargetRef target, EventHandlerProcPtr proc,
                                       std::span<const EventTypeSpec> types, void* userData) {
    if (!target || !proc) return;
    upp_ = NewEventHandlerUPP(proc);
    if (InstallEventHandler(target, upp_, UInt32(types.size()), types.data(), userData, &handler_) != 0) {
        // Nothing was installed, so reset() must only dispose the UPP.
        handler_ = nullptr;
        reset();
    }
}

ScopedEventHandler::ScopedEventHandler(ScopedEventHandler&& other) noexcept
    : upp_(std::exchange(other.upp_, nullptr)), handler_(std::exchange(other.handler_, nullptr)) {}

ScopedEventHandler& ScopedEventHandler::operator=(ScopedEventHandler&& other) noexcept {
    if (this != &other) {
        reset();
        upp_ = std::exchange(other.upp_, nullptr);
        handler_ = std::exchange(other.handler_, nullptr);
    }
    return *this;
}

void ScopedEventHandler::reset() {
    // The handler calls through the UPP, so it goes first.
    if (handler_) RemoveEventHandler(handler_);
    handler_ = nullptr;
    if (upp_) DisposeEventHandlerUPP(upp_);
    upp_ = nullptr;
}

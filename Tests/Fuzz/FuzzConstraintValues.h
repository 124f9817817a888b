// A print dialog's values for the constraint passes, drawn from the input's
// bytes: for some keys each kind of value is absent, for others it holds a
// small number or a text made of the key.
#pragma once

#include "PDEConstraintRules.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class FuzzConstraintValues : public ConstraintValueSource {
public:
    FuzzConstraintValues(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    std::optional<SInt32> ControlValue(std::string_view key) override { return AtLeast(key, 1, 0); }
    std::optional<SInt32> TicketNumber(std::string_view key) override { return AtLeast(key, 2, 1); }
    std::optional<SInt32> DefaultValue(std::string_view key) override { return AtLeast(key, 4, 2); }
    // None, the key's first half, or the key itself.
    std::optional<std::string> TextValue(std::string_view key) override {
        const SInt32 v = Pick(key, 3);
        if (v < 1) return std::nullopt;
        return std::string(v == 1 ? key : key.substr(0, key.size() / 2));
    }

private:
    // -1 to 4, from the byte the key and the salt point at.
    SInt32 Pick(std::string_view key, size_t salt) const {
        if (size_ == 0) return -1;
        return SInt32(data_[(key.size() * 7 + salt) % size_]) % 6 - 1;
    }
    std::optional<SInt32> AtLeast(std::string_view key, size_t salt, SInt32 least) const {
        const SInt32 v = Pick(key, salt);
        return v < least ? std::nullopt : std::optional<SInt32>(v);
    }

    const uint8_t* data_;
    size_t size_;
};

// Writing the host's JSON lines: one object per line, keys in the order given.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pdehost {

// A JSON string literal.  Control characters are escaped; bytes that are not
// valid UTF-8 become U+FFFD, so every line stays valid JSON.
std::string JsonQuote(std::string_view text);

class JsonObject {
public:
    JsonObject& add(std::string_view key, std::string_view text);
    JsonObject& add(std::string_view key, const char* text) { return add(key, std::string_view(text)); }
    JsonObject& add(std::string_view key, const std::string& text) { return add(key, std::string_view(text)); }
    JsonObject& add(std::string_view key, int64_t number);
    JsonObject& add(std::string_view key, int number) { return add(key, int64_t(number)); }
    JsonObject& add(std::string_view key, uint32_t number) { return add(key, int64_t(number)); }
    JsonObject& addBool(std::string_view key, bool value);
    JsonObject& addNull(std::string_view key);
    // An already formed JSON value.
    JsonObject& addRaw(std::string_view key, std::string_view json);
    // The fields of another object, after this one's.
    JsonObject& merge(const JsonObject& other);
    std::string str() const { return body_ + "}"; }
    bool empty() const { return body_.size() == 1; }

private:
    void key(std::string_view k);
    std::string body_ = "{";
};

}  // namespace pdehost

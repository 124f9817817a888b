/*
 * Builds JSON text by appending to a string, with no tree in between. A JsonObject holds an
 * unfinished object: body_ starts as "{", each added field goes on the end, and str() puts the
 * closing brace on a copy, so fields can still be added afterwards. Repeated keys are not
 * detected.
 */
#include "Json.h"

#include "Utf8.h"

#include <cstdio>

namespace pdehost {

std::string JsonQuote(std::string_view text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t n = Utf8SequenceLength(text, i);
        // Only the one bad byte is dropped, so reading resumes at the very next byte.
        if (n == 0) {
            out += "\\ufffd";
            ++i;
            continue;
        }
        if (n > 1) {
            out.append(text.substr(i, n));
            i += n;
            continue;
        }
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += char(c);
            }
        }
        ++i;
    }
    return out + "\"";
}

void JsonObject::key(std::string_view k) {
    // A length of 1 means only the opening brace is there, so the first field gets no comma.
    if (body_.size() > 1) body_ += ",";
    body_ += JsonQuote(k);
    body_ += ":";
}

JsonObject& JsonObject::add(std::string_view k, std::string_view text) {
    key(k);
    body_ += JsonQuote(text);
    return *this;
}

JsonObject& JsonObject::add(std::string_view k, int64_t number) {
    key(k);
    body_ += std::to_string(number);
    return *this;
}

JsonObject& JsonObject::addBool(std::string_view k, bool value) {
    key(k);
    body_ += value ? "true" : "false";
    return *this;
}

JsonObject& JsonObject::addNull(std::string_view k) {
    key(k);
    body_ += "null";
    return *this;
}

JsonObject& JsonObject::merge(const JsonObject& other) {
    if (other.body_.size() <= 1) return *this;
    if (body_.size() > 1) body_ += ",";
    // Copying from index 1 skips the other object's brace: {"a":1 merged with {"b":2 gives
    // {"a":1,"b":2.
    body_.append(other.body_, 1, std::string::npos);
    return *this;
}

// The value goes in unquoted and unchecked, so it must be complete JSON on one line.
JsonObject& JsonObject::addRaw(std::string_view k, std::string_view json) {
    key(k);
    body_ += json;
    return *this;
}

}  // namespace pdehost

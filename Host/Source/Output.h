// Where the host's results go.
#pragma once

#include "Json.h"

#include <iosfwd>
#include <string>

namespace pdehost {

// Where results go: readable text, or one JSON object a line.  Failures
// and warnings also go to the error stream as text in both modes.
class Output {
public:
    Output(bool json, std::ostream& out, std::ostream& err) : json_(json), out_(out), err_(err) {}
    bool json() const { return json_; }
    // Text mode: the text (a line end is added when missing).
    void text(const std::string& text);
    // JSON mode: the object as one line.
    void object(const JsonObject& o);
    void emit(const std::string& text, const JsonObject& o) { json_ ? object(o) : this->text(text); }
    // "line N: message" on the error stream (and a JSON object with ok false).
    void failure(int line, const std::string& message);
    // "pdehost: message" on the error stream.
    void warning(const std::string& message);
    // The interactive prompt (text mode only).
    void prompt(const std::string& text);

private:
    bool json_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace pdehost

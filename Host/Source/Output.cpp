// Where the host's results go: readable text or one JSON object a line.
#include "Output.h"

#include <ostream>

namespace pdehost {


void Output::text(const std::string& t) {
    if (json_) return;
    out_ << t;
    if (t.empty() || t.back() != '\n') out_ << '\n';
    out_.flush();
}

void Output::object(const JsonObject& o) {
    if (!json_) return;
    out_ << o.str() << '\n';
    out_.flush();
}

void Output::failure(int line, const std::string& message) {
    out_.flush();
    if (line > 0)
        err_ << "line " << line << ": " << message << '\n';
    else
        err_ << "pdehost: " << message << '\n';
    err_.flush();
    if (json_) {
        JsonObject o;
        if (line > 0) o.add("line", line);
        o.addBool("ok", false);
        o.add("error", message);
        object(o);
    }
}

void Output::warning(const std::string& message) {
    out_.flush();
    err_ << "pdehost: " << message << '\n';
    err_.flush();
}

void Output::prompt(const std::string& t) {
    if (json_) return;
    out_ << t;
    out_.flush();
}


}  // namespace pdehost

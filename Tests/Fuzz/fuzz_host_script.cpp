// The host's script language: any bytes as a script; every action that
// reads gives its value back as text, and its variables expand or are
// refused with a message.
#include "FuzzSupport.h"
#include "Script.h"

using namespace pdehost;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ParsedScript script = ParseScript(text);
    const std::vector<std::pair<std::string, std::string>> variables = {{"root", "/tmp/r"}, {"login", "user"}};
    for (const Action& action : script.actions) {
        FUZZ_CHECK(action.line >= 1);
        (void)VerbName(action.verb);
        (void)DescribeScriptValue(action.value);
        std::string error;
        if (!ExpandVariables(action.value.text, variables, &error)) FUZZ_CHECK(!error.empty());
        if (!ExpandVariables(action.text, variables, &error)) FUZZ_CHECK(!error.empty());
        if (!action.key.text.empty()) (void)ParseKeyPath(action.key.text, &error);
    }
    for (const ScriptError& e : script.errors) FUZZ_CHECK(e.line >= 1 && !e.message.empty());
    (void)ParseScriptValue(text);
    return 0;
}

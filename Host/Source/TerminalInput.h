// Lines a person types at the interactive prompt, with line editing and
// history (libedit).  Only the interactive mode uses it: scripts are read
// whole and never pass through here.
#pragma once

#include <csignal>
#include <optional>
#include <string>

struct editline;
struct history;

namespace pdehost {

class TerminalInput {
public:
    // Reads standard input, which must be a terminal.  A nonzero
    // *interrupted (set by a signal handler) ends the reading as end of
    // input does.
    explicit TerminalInput(const volatile std::sig_atomic_t* interrupted);
    ~TerminalInput();
    TerminalInput(const TerminalInput&) = delete;
    TerminalInput& operator=(const TerminalInput&) = delete;

    // Shows the prompt and answers the line typed, without its end; none at
    // end of input (Ctrl-D on an empty line) or after an interrupt, and from
    // then on always none.  Lines that are not blank go into the history
    // (the arrow keys bring them back).  Text is UTF-8; a byte typed that is
    // not part of UTF-8 comes back as U+FFFD.
    std::optional<std::string> next(const std::string& prompt);

private:
    static char* Prompt(editline* el);
    static int ReadCharacter(editline* el, wchar_t* out);
    int readByte(unsigned char* byte);

    const volatile std::sig_atomic_t* interrupted_;
    editline* editLine_ = nullptr;
    struct history* history_ = nullptr;
    std::string prompt_;
    int pushedBack_ = -1;  // a byte read ahead that begins the next character
    bool ended_ = false;
};

}  // namespace pdehost

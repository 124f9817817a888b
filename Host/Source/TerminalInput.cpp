#include "TerminalInput.h"

#include <histedit.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cwchar>

namespace pdehost {

namespace {

constexpr int kHistorySize = 500;
constexpr wchar_t kReplacement = 0xFFFD;

}  // namespace

TerminalInput::TerminalInput(const volatile std::sig_atomic_t* interrupted) : interrupted_(interrupted) {
    // libedit shows what is typed in the character set of LC_CTYPE; the
    // host's text is UTF-8 whatever the environment says.
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "");
    editLine_ = el_init("pdehost", stdin, stdout, stderr);
    history_ = history_init();
    if (!editLine_ || !history_) return;
    HistEvent event;
    history(history_, &event, H_SETSIZE, kHistorySize);
    history(history_, &event, H_SETUNIQUE, 1);
    el_set(editLine_, EL_CLIENTDATA, this);
    el_set(editLine_, EL_EDITOR, "emacs");
    // The host's own handlers see an interrupt; libedit only sees the read end.
    el_set(editLine_, EL_SIGNAL, 0);
    el_set(editLine_, EL_PROMPT, &TerminalInput::Prompt);
    el_set(editLine_, EL_GETCFN, &TerminalInput::ReadCharacter);
    el_set(editLine_, EL_HIST, history, history_);
}

TerminalInput::~TerminalInput() {
    if (editLine_) el_end(editLine_);
    if (history_) history_end(history_);
}

char* TerminalInput::Prompt(editline* el) {
    void* self = nullptr;
    el_get(el, EL_CLIENTDATA, &self);
    return const_cast<char*>(static_cast<TerminalInput*>(self)->prompt_.c_str());
}

// One byte of standard input: 1, 0 at its end, -1 after an interrupt or an
// error.  A signal that is not an interrupt does not end the reading.
int TerminalInput::readByte(unsigned char* byte) {
    if (pushedBack_ >= 0) {
        *byte = static_cast<unsigned char>(pushedBack_);
        pushedBack_ = -1;
        return 1;
    }
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, byte, 1);
        if (n == 1) return 1;
        if (n == 0) return 0;
        if (errno != EINTR || (interrupted_ && *interrupted_)) return -1;
    }
}

int TerminalInput::ReadCharacter(editline* el, wchar_t* out) {
    void* data = nullptr;
    el_get(el, EL_CLIENTDATA, &data);
    TerminalInput* self = static_cast<TerminalInput*>(data);
    // Decoded by the C library in the UTF-8 character set set up above.
    std::mbstate_t state{};
    for (size_t have = 0;; ++have) {
        unsigned char byte = 0;
        const int r = self->readByte(&byte);
        if (r != 1) return have ? (*out = kReplacement, 1) : r;
        const char c = char(byte);
        const size_t n = std::mbrtowc(out, &c, 1, &state);
        if (n == size_t(-2)) continue;  // more of the sequence to come
        if (n == size_t(-1)) {
            // A byte that cannot go on the sequence may begin the next one.
            if (have && (byte & 0xC0) != 0x80) self->pushedBack_ = byte;
            *out = kReplacement;
        }
        return 1;
    }
}

std::optional<std::string> TerminalInput::next(const std::string& prompt) {
    if (ended_ || !editLine_) return std::nullopt;
    prompt_ = prompt;
    int count = 0;
    const char* line = el_gets(editLine_, &count);
    if (!line || count <= 0 || (interrupted_ && *interrupted_)) {
        ended_ = true;
        return std::nullopt;
    }
    std::string text(line, size_t(count));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (text.find_first_not_of(" \t") != std::string::npos) {
        HistEvent event;
        history(history_, &event, H_ENTER, text.c_str());
    }
    return text;
}

}  // namespace pdehost

#!/usr/bin/env python3
"""A person at pdehost's prompt, through a pseudo-terminal.

    interactive_session.py PDEHOST

The terminal on standard input makes pdehost interactive.  The session opens
Output, chooses "Secure Print", types the ID and the password into the dialog
that waits, pictures it, presses Return and finds the enciphered values in
the ticket; a mistyped action inside the dialog leaves it waiting; the arrow
key brings a line back.  A second session on the same system root presses
Ctrl-D inside the dialog: the dialog ends as cancelled (nothing it held is
saved) and pdehost leaves.  Every wait is bounded; the exit status is the
verdict.
"""

import glob
import os
import plistlib
import pty
import re
import select
import shutil
import sys
import tempfile
import termios
import time

TIMEOUT = 30.0
TOP = "pdehost> "
SECURE = "pdehost [Secure1M]> "
# The shipped key file's enciphering of "1234" and "abc".
ID_1234 = "F1AC21C0FF6AB4BBB603E804FA39F6DD"
PASSWORD_ABC = "7120B1067346D6B7D1EA0D78E6171B4B"


class Failure(Exception):
    pass


class Terminal:
    """pdehost on the slave side of a pseudo-terminal."""

    def __init__(self, argv):
        env = dict(os.environ, TERM="xterm")
        env.pop("PDE_USER_HOME", None)
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            try:
                os.execve(argv[0], argv, env)
            finally:
                os._exit(127)
        self.seen = ""  # everything the terminal showed
        self.mark = 0   # where the next wait starts looking

    def _read(self, deadline):
        ready, _, _ = select.select([self.fd], [], [], max(0.0, deadline - time.time()))
        if not ready:
            return False
        try:
            data = os.read(self.fd, 65536)
        except OSError:  # the other side closed: pdehost ended
            return None
        if not data:
            return None
        self.seen += data.decode("utf-8", errors="replace")
        return True

    def wait_for(self, text, what):
        """Waits until text appears after the mark; the mark moves past it."""
        deadline = time.time() + TIMEOUT
        while True:
            at = self.seen.find(text, self.mark)
            if at >= 0:
                shown = self.seen[self.mark:at + len(text)]
                self.mark = at + len(text)
                return shown
            if time.time() > deadline or self._read(deadline) is None:
                raise Failure(f"{what}: {text!r} did not appear; the terminal showed:\n{self.seen[self.mark:]}")

    def wait_for_editing(self):
        """Waits until the line editor has the terminal in its character mode.

        The prompt is drawn before the editor leaves the line mode, and a
        Ctrl-D that the line mode takes becomes a NUL once the editor reads
        characters: a key pressed at that moment would be lost.
        """
        deadline = time.time() + TIMEOUT
        while termios.tcgetattr(self.fd)[3] & termios.ICANON:
            if time.time() > deadline or self._read(min(deadline, time.time() + 0.01)) is None:
                raise Failure("the line editor never took the terminal; it showed:\n" + self.seen[self.mark:])

    def type(self, line, prompt, what=None):
        """Types a line and Return; answers what was shown up to the next prompt."""
        self.wait_for_editing()
        os.write(self.fd, line.encode("utf-8") + b"\r")
        return self.wait_for(prompt, what or line)

    def press(self, keys):
        self.wait_for_editing()
        os.write(self.fd, keys)

    def finish(self):
        """Waits (bounded) for pdehost to end; answers its exit status."""
        deadline = time.time() + TIMEOUT
        while time.time() < deadline:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                while self._read(time.time() + 0.2):
                    pass
                return os.waitstatus_to_exitcode(status)
            self._read(time.time() + 0.1)
        os.kill(self.pid, 9)
        os.waitpid(self.pid, 0)
        raise Failure("pdehost did not end; the terminal showed:\n" + self.seen[self.mark:])


def expect(condition, message, terminal):
    if not condition:
        raise Failure(message + "\n--- the terminal showed:\n" + terminal.seen)


def saved_preferences(root):
    files = glob.glob(os.path.join(root, "Users", "*", "Library", "Preferences", "jp.orvanta.printers.*.Q7R-3.plist"))
    if not files:
        return {}
    with open(files[0], "rb") as f:
        return plistlib.load(f)


def secure_print_session(pdehost, root):
    t = Terminal([pdehost, "--panes", "Output", "--root", root])
    t.wait_for(TOP, "the first prompt")
    t.type("open Output", TOP)
    t.type('choose 1002 "Secure Print"', SECURE)
    t.type("type 4002 1234", SECURE)
    shown = t.type("clikc 4201", SECURE, "a mistyped action inside the dialog")
    expect('unknown action "clikc"' in shown, "the mistake is not reported", t)
    shown = t.type("expect control 4002 text 1234", SECURE)
    expect("4002 text 1234" in shown, "the dialog did not keep what was typed", t)
    t.type("type 4004 abc", SECURE)
    t.type("check 4005 on", SECURE)
    picture = os.path.join(root, "secure.png")
    shown = t.type("picture " + picture, SECURE)
    expect("saved " + picture in shown, "no picture of the waiting dialog", t)
    with open(picture, "rb") as f:
        expect(f.read(8) == b"\x89PNG\r\n\x1a\n", "the picture is not a PNG", t)
    t.type("key return", TOP, "Return in the dialog")
    shown = t.type("dump ticket", TOP)
    for value in (ID_1234, PASSWORD_ABC):
        expect(re.search(r'SecureName = "%s"|SecureKey = "%s"' % (value, value), shown),
               "dump ticket does not show the enciphered " + value, t)
    expect('"1234"' not in shown and '"abc"' not in shown, "the ticket holds the typed text", t)
    # Text beyond ASCII is typed and read as UTF-8.
    shown = t.type("echo café ✓", TOP)
    expect("café ✓\r\n" in shown, "UTF-8 text did not come through", t)
    # History: the up arrow brings the last line back.
    t.type("echo from the history", TOP)
    t.press(b"\x1b[A")
    shown = t.type("", TOP, "the line the arrow brought back")
    expect("from the history" in shown.split("\n", 1)[-1], "the arrow brought nothing back", t)
    t.press(b"\x04")
    status = t.finish()
    expect(status == 1, f"exit status {status}, wanted 1 (the mistyped line counts)", t)
    prefs = saved_preferences(root)
    expect(prefs.get("SecureName") == ID_1234, f"the saved ID is {prefs.get('SecureName')!r}", t)


def end_of_input_session(pdehost, root):
    t = Terminal([pdehost, "--panes", "Output", "--root", root])
    t.wait_for(TOP, "the first prompt")
    t.type("open Output", TOP)
    t.type('choose 1002 "Secure Print"', SECURE)
    shown = t.type("expect control 4002 text 1234", SECURE, "the saved ID in the dialog")
    expect("4002 text 1234" in shown, "the dialog did not open with the saved ID", t)
    t.type("type 4002 5678", SECURE)
    t.press(b"\x04")
    t.wait_for("no input left while Secure1M waits", "Ctrl-D inside the dialog")
    status = t.finish()
    expect(status == 1, f"exit status {status}, wanted 1", t)
    expect(SECURE not in t.seen[t.mark:] and TOP not in t.seen[t.mark:], "pdehost asked for more after Ctrl-D", t)
    # Cancelled: the ID typed is not saved, the one of the opening stays.
    prefs = saved_preferences(root)
    expect(prefs.get("SecureName") == ID_1234, f"the saved ID changed to {prefs.get('SecureName')!r}", t)


def main():
    if len(sys.argv) != 2:
        print("usage: interactive_session.py PDEHOST", file=sys.stderr)
        return 2
    pdehost = os.path.abspath(sys.argv[1])
    scratch = tempfile.mkdtemp(prefix="pdehost-pty-")
    try:
        root = os.path.join(scratch, "root")
        secure_print_session(pdehost, root)
        end_of_input_session(pdehost, root)
    except Failure as failure:
        print(failure, file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    print("interactive session: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())

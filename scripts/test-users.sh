#!/bin/bash
# Makes, as root, the users and files that the tests of shared preference
# files need (scripts/test.sh runs it before the tests):
#   - the unprivileged test user "pdetest", home WORK/home;
#   - a second user "pdeadmin" and the group "pdeadmins" holding both, as an
#     administrator and the administrators' group;
#   - WORK/shared-prefs: a preference folder of pdeadmin that the group may
#     write, with a group-shared file (pdeadmin:pdeadmins, mode 0664) in it.
# The tests find that folder through PDE_TEST_SHARED_PREFS=WORK/shared-prefs
# and fail when it is missing.  Safe to run again: the users and the group
# are kept, the folder is made afresh.
#
#   bash scripts/test-users.sh WORK
set -euo pipefail

if [ $# -ne 1 ] || [ -z "$1" ]; then
  echo "usage: test-users.sh WORK" >&2
  exit 2
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "test-users: must run as root" >&2
  exit 1
fi
WORK=$1

if ! id -u pdetest >/dev/null 2>&1; then
  echo "== creating the system user pdetest"
  useradd --system --user-group --no-create-home --home-dir "$WORK/home" \
    --shell /usr/sbin/nologin pdetest
fi
if ! id -u pdeadmin >/dev/null 2>&1; then
  echo "== creating the system user pdeadmin"
  useradd --system --user-group --no-create-home --home-dir /nonexistent \
    --shell /usr/sbin/nologin pdeadmin
fi
if ! getent group pdeadmins >/dev/null; then
  echo "== creating the group pdeadmins"
  groupadd --system pdeadmins
fi
usermod -a -G pdeadmins pdetest
usermod -a -G pdeadmins pdeadmin

shared=$WORK/shared-prefs
rm -rf "$shared"
mkdir -p "$shared"
file=$shared/jp.orvanta.printers.Q7R-3.Q7R-3.plist
cat >"$file" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>SharedBy</key>
	<string>pdeadmin</string>
</dict>
</plist>
EOF
chown pdeadmin:pdeadmins "$shared" "$file"
chmod 0775 "$shared"
chmod 0664 "$file"

#!/bin/bash
# The intermediate authentication server against the DevGate printer
# simulator on loopback: an administrator switches the intermediate server on
# in the administrator form "2M" (which fetches and keeps the printer's input
# screen), then a user prints and fills in the screen the printer defined.
# Every window is saved as a picture.
#
#   scripts/devgate-demo.sh [BUILD] [PICTURES]
#
# BUILD is a build folder (default: build, which must be built already);
# PICTURES the folder the pictures go to (default: devgate-demo).  The
# simulator serves the screen of every control kind
# (Tests/Fixtures/DevGate/screen-every-control.xml); it is stopped at the end.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/.." && pwd)
build=$(cd "${1:-$source_dir/build}" && pwd)
pictures=${2:-devgate-demo}
mkdir -p "$pictures"
pictures=$(cd "$pictures" && pwd)

pdehost=$build/Host/pdehost
customize=$build/Fixtures/Output/PDECustomize-Output-Server2M.plist
for needed in "$pdehost" "$customize"; do
  [[ -e $needed ]] || { echo "devgate-demo: $needed is missing: build $build first" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/devgate-demo.XXXXXX")
sim=$work/sim
cleanup() {
  bash "$here/devgate-sim.sh" stop "$sim" || true
  rm -rf "$work"
}
trap cleanup EXIT
bash "$here/devgate-sim.sh" start "$sim" "$source_dir/Tests/Fixtures/DevGate/middle-server.json" --lifetime 600

cat > "$work/demo.script" <<EOF
# The administrator: the detail settings, the administrator form "2M".
open Output
click 1201
double-click 3002 800
picture Admin2M $pictures/admin-2m.png
# "Acquire Info": the printer's authentication set-up and encryption setting.
click 12030
# The intermediate server on; OK fetches the printer's screen and keeps it.
choose 12017 2
check 12003 on
picture Admin2M $pictures/admin-2m-server-on.png
click 12201
click 3201
expect admin IntermediateFlag any:
expect admin IntermediateData any:
close Output
terminate Output

# A user prints: the intermediate-server dialog shows the printer's screen.
dialog new
open Output
print
picture Intermediate2M $pictures/intermediate-2m.png
clear eutx#1
type eutx#1 alice
type eutx#2 4711
picture Intermediate2M $pictures/intermediate-2m-filled.png
click 9811
# What the printer reads: every entry enciphered ("<kind>=<hex>").
expect ticket NameServerScreenID S-EVERY
expect ticket NameServerItemNumber_1 any:
expect ticket NameServerItemNumber_2 any:

# The next job as the server's public user: the screen greyed.
dialog new
open Output
print
check 9802 on
picture Intermediate2M $pictures/intermediate-2m-public.png
click 9811
expect ticket NameServerPublic True
EOF

env $(cat "$sim/client.env") "$pdehost" --panes Output --customize "$customize" --script "$work/demo.script"
echo "devgate-demo: the printer saw $(ls "$sim/requests" | wc -l) requests; pictures in $pictures"
ls "$pictures"

#!/bin/bash
# Runs pdehost against a real SNMP agent, so the device-information window
# can be tried by hand: Debian's snmpd on a free loopback port
# (scripts/snmp-agent.sh, the same agent the host tests start), answering
# like the tests' agent (the queue's model, a finisher, no paper feed unit,
# and the four rows of the colour-profile table of
# Tests/Fixtures/Snmp/Q7R-3-profiles.overrides for the Tonal pane) or as an override file says, and pdehost on an LPD queue at 127.0.0.1
# whose SNMP queries go to that port.  The agent stops when pdehost ends.
#
#   scripts/host-with-agent.sh [--build DIR] [--overrides FILE] [pdehost options] [SCRIPT]
#
# DIR is the build folder (default build/, as scripts/demo.sh makes it);
# FILE holds snmpd "override" lines (default
# Tests/Fixtures/Snmp/Q7R-3-finisher.overrides with the profile rows).  Without a script pdehost
# reads actions from the terminal: `open Output`, `click OVCo/1101`, then
# `dump window DeviceView` or `picture DeviceView /tmp/device.png`.  The
# agent's pid is printed: stop it with kill from another terminal to see a
# reading fail.
set -euo pipefail

cd "$(dirname "$0")/.."
build=build
overrides=
while [[ ${1:-} == --build || ${1:-} == --overrides ]]; do
  [[ $# -ge 2 ]] || { echo "usage: $0 [--build DIR] [--overrides FILE] [pdehost options] [SCRIPT]" >&2; exit 2; }
  if [[ $1 == --build ]]; then build=$2; else overrides=$2; fi
  shift 2
done
pdehost=$build/Host/pdehost
[[ -x $pdehost ]] || { echo "no $pdehost: build first (scripts/demo.sh)" >&2; exit 2; }

dir=$(mktemp -d "${TMPDIR:-/tmp}/pdehost-agent-XXXXXX")
# shellcheck disable=SC2317  # run by the trap
cleanup() {
  bash scripts/snmp-agent.sh stop "$dir/agent" || true
  rm -rf "$dir"
}
trap cleanup EXIT

if [[ -z $overrides ]]; then
  # The finisher printer, with the profile rows of the profiles printer.
  overrides=$dir/default.overrides
  cat Tests/Fixtures/Snmp/Q7R-3-finisher.overrides > "$overrides"
  grep -E '^override 1\.3\.6\.1\.4\.1\.64999\.5\.' Tests/Fixtures/Snmp/Q7R-3-profiles.overrides >> "$overrides"
fi
bash scripts/snmp-agent.sh start "$dir/agent" "$overrides"
# The client side: queries to 127.0.0.1 go to the agent's port; no MIBs.
set -a
# shellcheck disable=SC1091
. "$dir/agent/client.env"
set +a
status=0
"$pdehost" --device-uri lpd://127.0.0.1/Q7R-3 "$@" || status=$?
exit $status

#!/bin/bash
# Runs pdehost against a real SNMP agent, so the device-information window
# can be tried by hand: Debian's snmpd in the foreground on a free loopback
# port, configured like the tests' agent (the queue's model, a finisher, no
# paper feed unit), and pdehost on an LPD queue at 127.0.0.1 whose SNMP
# queries go to that port.  The agent stops when pdehost ends.
#
#   scripts/host-with-agent.sh [--build DIR] [pdehost options] [SCRIPT]
#
# DIR is the build folder (default build/, as scripts/demo.sh makes it).
# Without a script pdehost reads actions from the terminal: `open Output`,
# `click OVCo/1101`, then `dump window DeviceView` or
# `picture DeviceView /tmp/device.png`.  The agent's pid is printed: stop it
# with kill from another terminal to see a reading fail.
set -euo pipefail

cd "$(dirname "$0")/.."
build=build
if [[ ${1:-} == --build ]]; then
  [[ $# -ge 2 ]] || { echo "usage: $0 [--build DIR] [pdehost options] [SCRIPT]" >&2; exit 2; }
  build=$2
  shift 2
fi
pdehost=$build/Host/pdehost
snmpd=/usr/sbin/snmpd
[[ -x $pdehost ]] || { echo "no $pdehost: build first (scripts/demo.sh)" >&2; exit 2; }
[[ -x $snmpd ]] || { echo "no $snmpd: run scripts/setup.sh" >&2; exit 2; }

dir=$(mktemp -d "${TMPDIR:-/tmp}/pdehost-agent-XXXXXX")
agent=
# shellcheck disable=SC2317  # run by the trap
cleanup() {
  if [[ -n $agent ]]; then kill "$agent" 2>/dev/null || true; wait "$agent" 2>/dev/null || true; fi
  rm -rf "$dir"
}
trap cleanup EXIT

port=$(python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
mkdir -p "$dir/agent" "$dir/client/persist/cert_indexes" "$dir/client/mibs"
cat > "$dir/snmpd.conf" <<CONF
agentAddress udp:127.0.0.1:$port
rocommunity public 127.0.0.1
override 1.3.6.1.2.1.25.3.2.1.3.1 octet_str "Quorvel Q7R-3"
override 1.3.6.1.2.1.1.2.0 object_id 1.3.6.1.4.1.64999.3.7
override 1.3.6.1.4.1.64999.2.1.0 integer 1
override 1.3.6.1.4.1.64999.2.2.0 integer 0
CONF
env -i MIBS= MIBDIRS="$dir/agent" SNMP_PERSISTENT_DIR="$dir/agent" PATH=/usr/bin:/bin \
  "$snmpd" -C -c "$dir/snmpd.conf" -f -Lf "$dir/snmpd.log" -p "$dir/snmpd.pid" </dev/null >/dev/null 2>&1 &
agent=$!
for _ in $(seq 100); do
  grep -q "NET-SNMP version" "$dir/snmpd.log" 2>/dev/null && break
  kill -0 "$agent" 2>/dev/null || { echo "snmpd did not start:" >&2; cat "$dir/snmpd.log" >&2; exit 2; }
  sleep 0.05
done
grep -q "NET-SNMP version" "$dir/snmpd.log" || { echo "snmpd did not come up" >&2; exit 2; }
echo "host-with-agent: snmpd (pid $agent) answers on 127.0.0.1:$port" >&2

# The client side: queries to 127.0.0.1 go to the agent's port; no MIBs.
printf 'defaultPort %s\npersistentDir %s\n' "$port" "$dir/client/persist" > "$dir/client/snmp.conf"
export SNMPCONFPATH=$dir/client SNMP_PERSISTENT_DIR=$dir/client/persist MIBS='' MIBDIRS=$dir/client/mibs
status=0
"$pdehost" --device-uri lpd://127.0.0.1/Q7R-3 "$@" || status=$?
exit $status

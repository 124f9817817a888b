#!/bin/bash
# Debian's snmpd on a free loopback port, answering what an override file
# says, for pdehost by hand (scripts/host-with-agent.sh) and in the host
# tests (Tests/Host/RunHost.cmake, AGENT=FILE).
#
#   scripts/snmp-agent.sh start DIR [OVERRIDES] [--lifetime SECONDS]
#   scripts/snmp-agent.sh stop DIR
#
# start makes DIR and in it the agent's configuration (127.0.0.1:<port>,
# read community "public", the "override" lines of OVERRIDES; default
# Tests/Fixtures/Snmp/Q7R-3-finisher.overrides), starts snmpd in the
# background, waits until it is up and writes
#   DIR/port        the agent's UDP port
#   DIR/pid         the pid that `stop` ends
#   DIR/client.env  NAME=VALUE lines for the net-snmp client (pdehost): its
#                   default port is the agent's, no MIBs are loaded
# and prints "snmp-agent: snmpd (pid N) answers on 127.0.0.1:PORT" on the
# error stream.  With --lifetime the agent ends by itself after SECONDS, so
# a test that is killed leaves no agent behind.  Lines of OVERRIDES other
# than "override ..." lines, comments and blank lines are refused.
#
# stop ends the agent by its pid (TERM, then KILL after three seconds) and
# waits until it is gone; an agent already gone is fine.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
snmpd=/usr/sbin/snmpd

usage() {
  echo "usage: $0 start DIR [OVERRIDES] [--lifetime SECONDS] | $0 stop DIR" >&2
  exit 2
}

# shellcheck source=process-alive.sh
source "$here/process-alive.sh"

stop_agent() {
  local dir=$1 pid pids=() left
  [[ -f $dir/pid ]] || return 0
  pid=$(cat "$dir/pid")
  [[ $pid =~ ^[0-9]+$ ]] || { echo "snmp-agent: $dir/pid holds no pid" >&2; return 1; }
  pids=("$pid")
  # Under --lifetime the pid is timeout's; snmpd's own goes too.
  if [[ -f $dir/agent/snmpd.pid ]]; then
    pid=$(cat "$dir/agent/snmpd.pid")
    [[ $pid =~ ^[0-9]+$ ]] && pids+=("$pid")
  fi
  for signal in TERM KILL; do
    for p in "${pids[@]}"; do kill "-$signal" "$p" 2>/dev/null || true; done
    for _ in $(seq 60); do
      left=0
      for p in "${pids[@]}"; do alive "$p" && left=1; done
      [[ $left == 0 ]] && { rm -f "$dir/pid"; return 0; }
      sleep 0.05
    done
  done
  echo "snmp-agent: snmpd (pid ${pids[*]}) did not end" >&2
  return 1
}

start_agent() {
  local dir=$1 overrides=$2 lifetime=$3 port n=0 line
  [[ -x $snmpd ]] || { echo "snmp-agent: no $snmpd: run scripts/setup.sh" >&2; exit 2; }
  [[ -r $overrides ]] || { echo "snmp-agent: cannot read $overrides" >&2; exit 2; }
  mkdir -p "$dir/agent" "$dir/client/persist/cert_indexes" "$dir/client/mibs"
  port=$(python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  {
    echo "agentAddress udp:127.0.0.1:$port"
    echo "rocommunity public 127.0.0.1"
    while IFS= read -r line || [[ -n $line ]]; do
      n=$((n + 1))
      [[ $line =~ ^[[:space:]]*(#.*)?$ ]] && continue
      if [[ ! $line =~ ^override[[:space:]] ]]; then
        echo "snmp-agent: line $n of $overrides is not an \"override\" line: $line" >&2
        exit 2
      fi
      echo "$line"
    done < "$overrides"
  } > "$dir/snmpd.conf"

  local -a command=("$snmpd" -C -c "$dir/snmpd.conf" -f -Lf "$dir/snmpd.log" -p "$dir/agent/snmpd.pid")
  [[ -n $lifetime ]] && command=(timeout "$lifetime" "${command[@]}")
  env -i MIBS= MIBDIRS="$dir/agent" SNMP_PERSISTENT_DIR="$dir/agent" PATH=/usr/bin:/bin \
    "${command[@]}" </dev/null >/dev/null 2>&1 &
  local pid=$!
  echo "$pid" > "$dir/pid"
  for _ in $(seq 100); do
    grep -q "NET-SNMP version" "$dir/snmpd.log" 2>/dev/null && break
    alive "$pid" || { echo "snmp-agent: snmpd did not start:" >&2; cat "$dir/snmpd.log" >&2 2>/dev/null; rm -f "$dir/pid"; exit 2; }
    sleep 0.05
  done
  if ! grep -q "NET-SNMP version" "$dir/snmpd.log" 2>/dev/null; then
    echo "snmp-agent: snmpd did not come up" >&2
    stop_agent "$dir" || true
    exit 2
  fi
  echo "$port" > "$dir/port"
  printf 'defaultPort %s\npersistentDir %s\n' "$port" "$dir/client/persist" > "$dir/client/snmp.conf"
  printf 'SNMPCONFPATH=%s\nSNMP_PERSISTENT_DIR=%s\nMIBS=\nMIBDIRS=%s\n' \
    "$dir/client" "$dir/client/persist" "$dir/client/mibs" > "$dir/client.env"
  echo "snmp-agent: snmpd (pid $pid) answers on 127.0.0.1:$port" >&2
}

[[ $# -ge 2 ]] || usage
action=$1 dir=$2
shift 2
case $action in
  start)
    overrides=$here/../Tests/Fixtures/Snmp/Q7R-3-finisher.overrides lifetime=
    if [[ $# -gt 0 && $1 != --lifetime ]]; then overrides=$1; shift; fi
    if [[ $# -gt 0 ]]; then
      [[ $1 == --lifetime && $# -eq 2 && $2 =~ ^[0-9]+$ ]] || usage
      lifetime=$2
    fi
    start_agent "$dir" "$overrides" "$lifetime"
    ;;
  stop)
    [[ $# -eq 0 ]] || usage
    stop_agent "$dir"
    ;;
  *) usage ;;
esac

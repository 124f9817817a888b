#!/bin/bash
# The DevGate printer simulator (Tests/DevGate/devgate_sim.py) on loopback,
# for pdehost by hand, the demo and the host tests (Tests/Host/RunHost.cmake,
# DEVGATE=FILE).
#
#   scripts/devgate-sim.sh start DIR [SCENARIO|down] [--lifetime SECONDS]
#   scripts/devgate-sim.sh stop DIR
#
# start makes DIR, starts the simulator in the background with the JSON
# scenario SCENARIO (default: none, the simulator's defaults) and its request
# log in DIR/requests, waits until it listens and writes
#   DIR/port        the simulator's HTTP port (DIR/https-port: its HTTPS port)
#   DIR/pid         the pid that `stop` ends
#   DIR/client.env  NAME=VALUE lines for pdehost: port 80 of every address
#                   goes to the simulator (PDE_PORT_REMAP) and the ping is the
#                   tests' stand-in (PDE_PING_TOOL), so a queue on 127.0.0.1
#                   reaches it
# In the scenario's text "@SOURCE@" stands for the project's folder (for the
# screen fixtures) and "@DIR@" for DIR; the simulator reads the copy
# DIR/scenario.json.  With "down" no simulator runs: client.env sends port 80
# to a loopback port where nothing listens and the stand-in ping loses every
# packet, as for a printer that is switched off.  With --lifetime the
# simulator ends by itself after SECONDS, so a test that is killed leaves
# nothing behind.
#
# stop ends the simulator by its pid (TERM, then KILL) and waits until it is
# gone; one already gone, or a "down" start, is fine.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/.." && pwd)
simulator=$source_dir/Tests/DevGate/devgate_sim.py
ping_tool=$source_dir/Tests/DevGate/fake-ping

usage() {
  echo "usage: $0 start DIR [SCENARIO|down] [--lifetime SECONDS] | $0 stop DIR" >&2
  exit 2
}

# shellcheck source=process-alive.sh
source "$here/process-alive.sh"

stop_simulator() {
  local dir=$1 pid
  [[ -f $dir/pid ]] || return 0
  pid=$(cat "$dir/pid")
  [[ $pid =~ ^[0-9]+$ ]] || { echo "devgate-sim: $dir/pid holds no pid" >&2; return 1; }
  for signal in TERM KILL; do
    kill "-$signal" "$pid" 2>/dev/null || true
    for _ in $(seq 60); do
      alive "$pid" || { rm -f "$dir/pid"; return 0; }
      sleep 0.05
    done
  done
  echo "devgate-sim: the simulator (pid $pid) did not end" >&2
  return 1
}

# A loopback TCP port that is free now (nothing listens on it).
free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

start_simulator() {
  local dir=$1 scenario=$2 lifetime=$3 line="" http https
  mkdir -p "$dir/requests"
  if [[ $scenario == down ]]; then
    printf 'PDE_PORT_REMAP=80=%s\nPDE_PING_TOOL=%s\nFAKE_PING_MODE=lost\n' "$(free_port)" "$ping_tool" \
      > "$dir/client.env"
    echo "devgate-sim: no simulator; the printer is down" >&2
    return 0
  fi
  if [[ -n $scenario ]]; then
    [[ -r $scenario ]] || { echo "devgate-sim: cannot read $scenario" >&2; exit 2; }
    python3 - "$scenario" "$dir/scenario.json" "$source_dir" "$dir" <<'EOF'
import json, sys
text = open(sys.argv[1], encoding="utf-8").read()
text = text.replace("@SOURCE@", sys.argv[3]).replace("@DIR@", sys.argv[4])
json.loads(text)  # a damaged scenario is refused here, not by the simulator
open(sys.argv[2], "w", encoding="utf-8").write(text)
EOF
  else
    echo '{}' > "$dir/scenario.json"
  fi
  local -a command=(python3 "$simulator" --plist "$source_dir/Resources/Driver/Plist/DevGate.plist"
                    --config "$dir/scenario.json" --log "$dir/requests")
  [[ -n $lifetime ]] && command=(timeout "$lifetime" "${command[@]}")
  rm -f "$dir/ready"
  "${command[@]}" </dev/null >"$dir/ready" 2>"$dir/simulator.log" &
  local pid=$!
  echo "$pid" > "$dir/pid"
  for _ in $(seq 200); do
    line=$(head -n1 "$dir/ready" 2>/dev/null || true)
    [[ $line == READY* ]] && break
    alive "$pid" || break
    sleep 0.05
  done
  if [[ ! $line =~ ^READY\ http=([0-9]+)\ https=([0-9]+) ]]; then
    echo "devgate-sim: the simulator did not come up:" >&2
    cat "$dir/simulator.log" >&2 2>/dev/null || true
    stop_simulator "$dir" || true
    exit 2
  fi
  http=${BASH_REMATCH[1]} https=${BASH_REMATCH[2]}
  echo "$http" > "$dir/port"
  echo "$https" > "$dir/https-port"
  printf 'PDE_PORT_REMAP=80=%s\nPDE_PING_TOOL=%s\n' "$http" "$ping_tool" > "$dir/client.env"
  echo "devgate-sim: the simulator (pid $pid) answers on 127.0.0.1:$http" >&2
}

[[ $# -ge 2 ]] || usage
action=$1 dir=$2
shift 2
case $action in
  start)
    scenario="" lifetime=""
    if [[ $# -gt 0 && $1 != --lifetime ]]; then scenario=$1; shift; fi
    if [[ $# -gt 0 ]]; then
      [[ $1 == --lifetime && $# -eq 2 && $2 =~ ^[0-9]+$ ]] || usage
      lifetime=$2
    fi
    start_simulator "$dir" "$scenario" "$lifetime"
    ;;
  stop)
    [[ $# -eq 0 ]] || usage
    stop_simulator "$dir"
    ;;
  *) usage ;;
esac

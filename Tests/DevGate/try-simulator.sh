#!/bin/bash
# Starts the DevGate simulator on loopback and runs devgate-try against it.
#   Tests/DevGate/try-simulator.sh <build folder> [scenario JSON] [devgate-try options...]
# The scenario is the simulator's (see devgate_sim.py), for example
#   '{"authType":"MiddleServer"}' or '{"replies":{"AppReqLogin":{"fault":"Device busy"}}}'.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BUILD=$(cd "${1:?build folder}" && pwd)
SCENARIO=${2:-'{}'}
shift $(( $# >= 2 ? 2 : 1 ))

ROOT=$(mktemp -d)
trap 'kill "$SIM" 2>/dev/null || true; rm -rf "$ROOT"' EXIT
mkdir -p "$ROOT/Library/Printers/QUORVEL/Q7R-3/Plist"
cp "$BUILD/Driver/Plist/DevGate.plist" "$ROOT/Library/Printers/QUORVEL/Q7R-3/Plist/"
printf '%s' "$SCENARIO" > "$ROOT/scenario.json"

coproc SIMPROC { exec python3 "$HERE/devgate_sim.py" --plist "$ROOT/Library/Printers/QUORVEL/Q7R-3/Plist/DevGate.plist" \
  --config "$ROOT/scenario.json" --log "$ROOT/requests"; }
SIM=$SIMPROC_PID
read -r -t 10 READY <&"${SIMPROC[0]}"
PORT=$(sed -n 's/^READY http=\([0-9]*\).*/\1/p' <<<"$READY")
[ -n "$PORT" ] || { echo "try-simulator: the simulator did not start" >&2; exit 1; }

PDE_SYSTEM_ROOT=$ROOT PDE_PORT_REMAP="80=$PORT" PDE_PING_TOOL="$HERE/fake-ping" \
  "$BUILD/Tests/DevGate/devgate-try" "$@" 127.0.0.1
echo "--- requests the simulator received: $(ls "$ROOT/requests" | wc -l)"

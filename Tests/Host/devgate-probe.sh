#!/bin/bash
# Stands for pdehost in the test of the host tests' DevGate simulator: asks
# port 80 of 127.0.0.1 (remapped to the simulator) for a page and pings, as
# the driver would.
port=${PDE_PORT_REMAP#80=}
if curl -s -o /dev/null "http://127.0.0.1:$port/probe-description"; then echo "answered"; else echo "no answer"; fi
"$PDE_PING_TOOL" 127.0.0.1 >/dev/null && echo "ping answered" || echo "ping lost"

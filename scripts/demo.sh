#!/bin/bash
# Installs what the build needs, builds into build/ and runs the print-dialog
# host with its demo session (no script, no terminal input).
set -euo pipefail

cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPDE_SANITIZE=OFF -DPDE_BUILD_TESTS=OFF
cmake --build build -j"$(nproc)"
exec build/Host/pdehost </dev/null

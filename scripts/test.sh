#!/bin/bash
# Runs every test.
#
# Builds two trees, a normal one (with Ninja) and one with AddressSanitizer
# and UndefinedBehaviorSanitizer (-DPDE_SANITIZE=ON, with Makefiles), so both
# generators stay working, checks the bundled PPD with
# cupstestppd, and runs ctest in both trees.  The tests always run as an
# unprivileged user: as root, the source is copied to /var/tmp/q7r3-ci (the
# clone may lie where other users cannot read), built there as root, and the
# tests run as the system user "pdetest" (scripts/test-users.sh makes it, a
# second user, their group and a group-shared preference folder; run by
# hand as another user, point PDE_TEST_SHARED_PREFS at such a folder, or the
# tests of shared preference files fail).  Exits non-zero on any failure.
set -euo pipefail

cd "$(dirname "$0")/.."
ROOT=$(pwd)
JOBS=$(nproc)
TEST_PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin

bash scripts/setup.sh

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

if [ "$(id -u)" -eq 0 ]; then
  AS_ROOT=1
  WORK=/var/tmp/q7r3-ci
  if [ -L "$WORK" ] || { [ -e "$WORK" ] && [ "$(stat -c %u "$WORK")" != 0 ]; }; then
    echo "test: $WORK is not a folder owned by root; remove it first" >&2
    exit 1
  fi
  mkdir -p "$WORK"
  chmod 755 "$WORK"
  SRC=$WORK/src
  BUILD=$WORK/build
  ASAN=$WORK/build-asan
  echo "== copying the source tree to $SRC"
  # By content, and a changed file takes the time of the copy: its time in
  # the work tree may be older than an object an earlier run built here.
  rsync -rlpgoD --checksum --delete --exclude=/.git --exclude=/build/ --exclude='/build-*/' "$ROOT"/ "$SRC"/
  chmod -R a+rX "$SRC"
else
  AS_ROOT=0
  SRC=$ROOT
  BUILD=$ROOT/build-test
  ASAN=$ROOT/build-asan
fi

# configure <tree> <generator> <cmake arguments...>: a tree made earlier
# with the other generator is made anew.
configure() {
  local tree=$1 generator=$2
  shift 2
  if [ -f "$tree/CMakeCache.txt" ] && ! grep -qx "CMAKE_GENERATOR:INTERNAL=$generator" "$tree/CMakeCache.txt"; then
    echo "== $tree was made with another generator: making it anew"
    rm -rf "$tree"
  fi
  cmake -S "$SRC" -B "$tree" -G "$generator" "$@"
}

echo "== building $BUILD (Ninja)"
configure "$BUILD" Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPDE_SANITIZE=OFF
cmake --build "$BUILD" -j"$JOBS"

echo "== building $ASAN (Unix Makefiles; AddressSanitizer, UndefinedBehaviorSanitizer)"
configure "$ASAN" "Unix Makefiles" -DCMAKE_BUILD_TYPE=Debug -DPDE_SANITIZE=ON
cmake --build "$ASAN" -j"$JOBS"

echo "== cupstestppd on the bundled PPD"
if ! out=$(cupstestppd "$SRC/Resources/Driver/PPD/Q7R-3.ppd" 2>&1); then
  echo "$out"
  echo "test: the bundled PPD does not pass cupstestppd" >&2
  exit 1
fi
echo "$out"

if [ "$AS_ROOT" -eq 1 ]; then
  # pdetest, a second user and a group holding both, and the group-shared
  # preference folder the tests of shared files write in.
  bash scripts/test-users.sh "$WORK"
  export PDE_TEST_SHARED_PREFS="$WORK/shared-prefs"
  mkdir -p "$WORK/home"
  rm -rf "$WORK/tmp"
  mkdir -p "$WORK/tmp"
  chown pdetest:pdetest "$WORK/home" "$WORK/tmp"
  chmod 700 "$WORK/home" "$WORK/tmp"
  chown -R pdetest:pdetest "$BUILD" "$ASAN"
fi

# run_ctest <tree> <log>
run_ctest() {
  local cmd=(ctest --test-dir "$1" -j"$JOBS" --output-on-failure --no-tests=error)
  if [ "$AS_ROOT" -eq 1 ]; then
    runuser -u pdetest -- env PATH="$TEST_PATH" HOME="$WORK/home" TMPDIR="$WORK/tmp" \
      ASAN_OPTIONS="$ASAN_OPTIONS" UBSAN_OPTIONS="$UBSAN_OPTIONS" PDE_TEST_SHARED_PREFS="$PDE_TEST_SHARED_PREFS" \
      "${cmd[@]}" 2>&1 | tee "$2"
  else
    "${cmd[@]}" 2>&1 | tee "$2"
  fi
}

LOGS=$(mktemp -d)
trap 'rm -rf "$LOGS"' EXIT
status=0
echo "== tests in $BUILD"
run_ctest "$BUILD" "$LOGS/normal.log" || status=1
echo "== tests in $ASAN"
run_ctest "$ASAN" "$LOGS/asan.log" || status=1

# Benchmarks: once each, briefly, in the normal tree, as the same user as
# the tests; they only measure.
run_as_test_user() {
  if [ "$AS_ROOT" -eq 1 ]; then
    runuser -u pdetest -- env PATH="$TEST_PATH" HOME="$WORK/home" TMPDIR="$WORK/tmp" "$@"
  else
    "$@"
  fi
}
for bench in cipher_benchmark snmp_benchmark constraint_benchmark output_benchmark finishing_benchmark folio_benchmark devgate_benchmark tonal_benchmark tray_benchmark stamp_benchmark host_benchmark; do
  echo "== $bench"
  run_as_test_user timeout 300 "$BUILD/Benchmarks/$bench" --benchmark_min_time=0.05 || status=1
done

echo "== summary"
for tree in normal asan; do
  echo "$tree: $(grep -E 'tests passed|No tests were found' "$LOGS/$tree.log" | tail -1)"
done
if [ "$status" -ne 0 ]; then
  echo "test: FAILED" >&2
fi
exit "$status"

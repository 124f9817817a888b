# alive PID: whether the process is alive (a zombie counts as gone).  Sourced
# by the scripts that start and stop the tests' peers (snmp-agent.sh,
# devgate-sim.sh).
alive() {
  local state
  kill -0 "$1" 2>/dev/null || return 1
  state=$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null || echo gone)
  [[ $state != Z && $state != gone ]]
}

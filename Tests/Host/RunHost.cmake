# Runs pdehost once and checks its exit status and what it wrote.
#
#   cmake -DPDEHOST=<program> [options] -P RunHost.cmake
#
#   ARGS        the program's arguments, separated by "@@"; "@SCRATCH@" in
#               them stands for a fresh temporary folder made for this run
#   EXIT        the exit status wanted (default 0)
#   STDIN       a file for standard input (default /dev/null)
#   OUT_HAS     regular expressions the standard output must match ("@@" between
#               them; "@LOGIN@" stands for the login name of the user running)
#   OUT_HASNT   ... that it must not match
#   ERR_HAS     ... that the error stream must match
#   ERR_HASNT   ... that it must not match
#   ERR_ONCE    ... that it must match exactly once (a diagnostic not repeated)
#   JSON_LINES  when true, every line of the standard output must be a JSON object
#   SETUP       prepares the scratch folder:
#                 broken-bundle  a copy of DRIVER at @SCRATCH@/driver with two
#                                more bundles: Broken (a damaged Info.plist)
#                                and NoFactory (names a factory function its
#                                library does not export)
#                 damaged-prefs  a root at @SCRATCH@/root whose per-user
#                                preference file for queue Q7R-3 is damaged
#                 damaged-keys   a copy of DRIVER at @SCRATCH@/driver whose
#                                cipher key file is not a property list
#                 cst            a copy of DRIVER at @SCRATCH@/driver whose
#                                constraint rules (Plist/PDECustomize.CST.plist)
#                                are the file CST
#   DRIVER      the built driver folder (for SETUP broken-bundle, damaged-keys, cst)
#   CST         the constraint-rule file for SETUP cst
#   AGAIN       the arguments of a second run (as ARGS), made after the first
#               ended as EXIT wants and SETUP's damage was mended
#               (damaged-keys: the key file copied back from DRIVER); EXIT
#               holds for both runs, and the checks read the output and the
#               error stream of both together
#   UNPRIVILEGED when true, the run needs a user whom file modes bind: run
#               as root it prints "skipped: ..." and runs nothing (the test's
#               SKIP_REGULAR_EXPRESSION makes that a skip)
#   AGENT       a file of snmpd "override" lines: before the run an SNMP agent
#               answering them is started on a loopback port
#               (scripts/snmp-agent.sh), pdehost's SNMP queries to 127.0.0.1
#               go to it, and it is stopped by its pid after the run
#   DEVGATE     a JSON scenario file of the DevGate printer simulator, or
#               "down": before the run the simulator is started on loopback
#               (scripts/devgate-sim.sh; "@SOURCE@" in the scenario stands
#               for the project's folder), pdehost's port 80 goes to it and its
#               ping is the tests' stand-in, so the default queue on 127.0.0.1
#               reaches it; with "down" nothing answers and every ping is
#               lost; it is stopped after the run
#   DEVGATE_LOG_HAS  regular expressions that the simulator's request log must
#               match after the run ("@@" between them); the log is every
#               request in the order received (request line, headers, empty
#               line, body), each followed by a line "----"
#   DEVGATE_LOG_HASNT ... that it must not match

cmake_minimum_required(VERSION 3.25)

if(NOT PDEHOST)
  message(FATAL_ERROR "PDEHOST is not set")
endif()
if(NOT DEFINED EXIT)
  set(EXIT 0)
endif()
if(UNPRIVILEGED)
  execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(uid STREQUAL "0")
    message("skipped: root may write any file; run as the unprivileged test user")
    return()
  endif()
endif()
if(NOT STDIN)
  set(STDIN /dev/null)
endif()

# The scratch folder lives in the temporary folder, never in the tree.
if(DEFINED ENV{TMPDIR} AND NOT "$ENV{TMPDIR}" STREQUAL "")
  set(tmp "$ENV{TMPDIR}")
else()
  set(tmp /tmp)
endif()
string(RANDOM LENGTH 12 tag)
set(SCRATCH "${tmp}/pdehost-test-${tag}")
file(MAKE_DIRECTORY "${SCRATCH}")

set(snmp_agent "${CMAKE_CURRENT_LIST_DIR}/../../scripts/snmp-agent.sh")
set(agent_dir "")
set(devgate_sim "${CMAKE_CURRENT_LIST_DIR}/../../scripts/devgate-sim.sh")
set(devgate_dir "")

# Stops the agent (when one runs) and removes the scratch folder, also one
# whose folders a script made read-only.
function(clean_up)
  if(agent_dir)
    execute_process(COMMAND bash "${snmp_agent}" stop "${agent_dir}")
  endif()
  if(devgate_dir)
    execute_process(COMMAND bash "${devgate_sim}" stop "${devgate_dir}")
  endif()
  execute_process(COMMAND chmod -R u+rwx "${SCRATCH}" ERROR_QUIET)
  file(REMOVE_RECURSE "${SCRATCH}")
endfunction()

function(fail message)
  clean_up()
  message(FATAL_ERROR "${message}")
endfunction()

execute_process(COMMAND id -un OUTPUT_VARIABLE login OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR login STREQUAL "")
  fail("cannot tell the login name (id -un)")
endif()

if(SETUP STREQUAL "broken-bundle")
  file(COPY "${DRIVER}/" DESTINATION "${SCRATCH}/driver")
  file(WRITE "${SCRATCH}/driver/PDEs/Broken.plugin/Contents/Info.plist" "<plist><dict><key>CFBundle")
  set(nofactory "${SCRATCH}/driver/PDEs/NoFactory.plugin")
  file(COPY "${DRIVER}/PDEs/Output.plugin/" DESTINATION "${nofactory}")
  file(READ "${nofactory}/Contents/Info.plist" info)
  string(REPLACE "OutputPluginFactory" "MissingPluginFactory" info "${info}")
  string(REPLACE "jp.orvanta.print.pde.Q7R-3.Output" "jp.orvanta.print.pde.Q7R-3.NoFactory" info "${info}")
  file(WRITE "${nofactory}/Contents/Info.plist" "${info}")
elseif(SETUP STREQUAL "damaged-prefs")
  set(prefs "${SCRATCH}/root/Users/${login}/Library/Preferences")
  file(WRITE "${prefs}/jp.orvanta.printers.Q7R-3.Q7R-3.plist" "<?xml version=\"1.0\"?><plist><dict><key>Lost")
elseif(SETUP STREQUAL "damaged-keys")
  file(COPY "${DRIVER}/" DESTINATION "${SCRATCH}/driver")
  file(WRITE "${SCRATCH}/driver/Plist/PDECipherKeys.plist" "<plist><dict><key>AesKeyTb")
elseif(SETUP STREQUAL "cst")
  if(NOT EXISTS "${CST}")
    fail("SETUP cst needs CST, an existing file (${CST})")
  endif()
  file(COPY "${DRIVER}/" DESTINATION "${SCRATCH}/driver")
  file(COPY_FILE "${CST}" "${SCRATCH}/driver/Plist/PDECustomize.CST.plist")
elseif(SETUP)
  fail("unknown SETUP ${SETUP}")
endif()

# The arguments of ARGS or AGAIN as a list.
function(host_arguments text out)
  set(list "")
  if(text)
    string(REPLACE "@SCRATCH@" "${SCRATCH}" text "${text}")
    string(REPLACE "@@" ";" list "${text}")
  endif()
  set(${out} "${list}" PARENT_SCOPE)
endfunction()

set(launcher "")
if(AGENT)
  set(agent_dir "${SCRATCH}/agent")
  # The lifetime bounds an agent whose test was killed before it could stop it.
  execute_process(COMMAND bash "${snmp_agent}" start "${agent_dir}" "${AGENT}" --lifetime 600
                  RESULT_VARIABLE rc OUTPUT_VARIABLE agentOut ERROR_VARIABLE agentErr)
  if(NOT rc EQUAL 0)
    set(agent_dir "")
    fail("the SNMP agent did not start (${rc}):\n${agentOut}${agentErr}")
  endif()
  file(STRINGS "${agent_dir}/client.env" client_env)
  set(launcher "${CMAKE_COMMAND}" -E env ${client_env})
endif()
if(DEVGATE)
  set(devgate_dir "${SCRATCH}/devgate")
  execute_process(COMMAND bash "${devgate_sim}" start "${devgate_dir}" "${DEVGATE}" --lifetime 600
                  RESULT_VARIABLE rc OUTPUT_VARIABLE simOut ERROR_VARIABLE simErr)
  if(NOT rc EQUAL 0)
    set(devgate_dir "")
    fail("the DevGate simulator did not start (${rc}):\n${simOut}${simErr}")
  endif()
  file(STRINGS "${devgate_dir}/client.env" devgate_env)
  if(NOT launcher)
    set(launcher "${CMAKE_COMMAND}" -E env)
  endif()
  list(APPEND launcher ${devgate_env})
endif()

set(out "")
set(err "")
# Runs pdehost with the arguments; its output and error stream are added to
# out and err, and its exit status must be EXIT.
macro(run_host text)
  host_arguments("${text}" args)
  execute_process(
    COMMAND ${launcher} "${PDEHOST}" ${args}
    INPUT_FILE "${STDIN}"
    OUTPUT_VARIABLE runOut
    ERROR_VARIABLE runErr
    RESULT_VARIABLE rc)
  string(APPEND out "${runOut}")
  string(APPEND err "${runErr}")
  set(report "exit status ${rc}\n--- standard output:\n${out}\n--- error stream:\n${err}")
  if(NOT "${rc}" STREQUAL "${EXIT}")
    fail("wanted exit status ${EXIT}\n${report}")
  endif()
endmacro()

run_host("${ARGS}")
if(AGAIN)
  if(SETUP STREQUAL "damaged-keys")
    file(COPY_FILE "${DRIVER}/Plist/PDECipherKeys.plist" "${SCRATCH}/driver/Plist/PDECipherKeys.plist")
  endif()
  run_host("${AGAIN}")
endif()

# check_all(<variable of patterns> <variable of text> TRUE|FALSE)
function(check_all list textVar must)
  if(NOT ${list})
    return()
  endif()
  string(REPLACE "@LOGIN@" "${login}" patterns "${${list}}")
  string(REPLACE "@@" ";" patterns "${patterns}")
  foreach(p IN LISTS patterns)
    if("${${textVar}}" MATCHES "${p}")
      set(matched TRUE)
    else()
      set(matched FALSE)
    endif()
    if(must AND NOT matched)
      fail("${list}: no match for \"${p}\"\n${report}")
    elseif(NOT must AND matched)
      fail("${list}: unwanted match for \"${p}\"\n${report}")
    endif()
  endforeach()
endfunction()
check_all(OUT_HAS out TRUE)
if(DEVGATE_LOG_HAS OR DEVGATE_LOG_HASNT)
  set(devgate_log "")
  file(GLOB requests "${devgate_dir}/requests/*.req")
  list(SORT requests)
  foreach(request IN LISTS requests)
    file(READ "${request}" text)
    string(APPEND devgate_log "${text}\n----\n")
  endforeach()
  string(APPEND report "\n--- DevGate requests:\n${devgate_log}")
  check_all(DEVGATE_LOG_HAS devgate_log TRUE)
  check_all(DEVGATE_LOG_HASNT devgate_log FALSE)
endif()
check_all(OUT_HASNT out FALSE)
check_all(ERR_HAS err TRUE)
check_all(ERR_HASNT err FALSE)
if(ERR_ONCE)
  string(REPLACE "@@" ";" patterns "${ERR_ONCE}")
  foreach(p IN LISTS patterns)
    string(REGEX MATCHALL "${p}" hits "${err}")
    list(LENGTH hits count)
    if(NOT count EQUAL 1)
      fail("ERR_ONCE: \"${p}\" matched ${count} times, not once\n${report}")
    endif()
  endforeach()
endif()

if(JSON_LINES)
  # Line by line with string(FIND): a CMake list would take brackets and
  # semicolons in the text as list syntax.
  set(rest "${out}")
  set(count 0)
  while(NOT rest STREQUAL "")
    string(FIND "${rest}" "\n" end)
    if(end EQUAL -1)
      set(line "${rest}")
      set(rest "")
    else()
      string(SUBSTRING "${rest}" 0 ${end} line)
      math(EXPR next "${end} + 1")
      string(SUBSTRING "${rest}" ${next} -1 rest)
    endif()
    if(line STREQUAL "")
      continue()
    endif()
    string(JSON type ERROR_VARIABLE jsonError TYPE "${line}")
    if(jsonError OR NOT type STREQUAL "OBJECT")
      fail("not a JSON object: ${line}\n${jsonError}\n${report}")
    endif()
    math(EXPR count "${count} + 1")
  endwhile()
  if(count EQUAL 0)
    fail("no JSON lines\n${report}")
  endif()
endif()

clean_up()

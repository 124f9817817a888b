# Every reader of outside input and its fuzz target, with the seeds it starts
# from (the project's own fixtures and shipped files, and the findings kept
# under seeds/<name>).  Read by the fuzz tree, which builds each target, and
# by the main tree, which runs each as the test <name>_fuzz.
set(fuzz ${PROJECT_SOURCE_DIR}/Tests/Fuzz)
set(fixtures ${PROJECT_SOURCE_DIR}/Tests/Fixtures)
set(driver ${PROJECT_SOURCE_DIR}/Resources/Driver)

# The CST plist reader with the rule matching, and the condition program.
pde_fuzzer(cst_reader SOURCES ${fuzz}/fuzz_cst_reader.cpp LIBS pdecore
           SEEDS ${fixtures}/Plist ${fuzz}/seeds/cst_reader)
pde_fuzzer(condition_program SOURCES ${fuzz}/fuzz_condition_program.cpp LIBS pdecore)
# DevGate replies through every reply table.
pde_fuzzer(devgate_reply SOURCES ${fuzz}/fuzz_devgate_reply.cpp LIBS devgate pdecore
           SEEDS ${fuzz}/seeds/devgate_reply)

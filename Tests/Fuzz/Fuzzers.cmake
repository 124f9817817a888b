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
pde_fuzzer(devgate_reply SOURCES ${fuzz}/fuzz_devgate_reply.cpp LIBS devgatesession devgate pdecore
           SEEDS ${fuzz}/seeds/devgate_reply)
# The intermediate server's screen as the administrator file keeps it.
pde_fuzzer(screen_dictionary SOURCES ${fuzz}/fuzz_screen_dictionary.cpp LIBS devgatesession pdecore
           SEEDS ${fuzz}/seeds/screen_dictionary)

# Property lists, read and written back; .strings tables.
pde_fuzzer(plist SOURCES ${fuzz}/fuzz_plist.cpp
           SEEDS ${fixtures}/Plist ${driver}/Plist ${fuzz}/seeds/plist)
pde_fuzzer(strings SOURCES ${fuzz}/fuzz_strings.cpp
           SEEDS ${PROJECT_SOURCE_DIR}/Resources/Output/Resources/en.lproj ${fuzz}/seeds/strings)
# Nib files built, dumped and pictured; icon files; TIFF and PNG pictures.
pde_fuzzer(nib SOURCES ${fuzz}/fuzz_nib.cpp
           SEEDS ${PROJECT_SOURCE_DIR}/Resources/Shared ${PROJECT_SOURCE_DIR}/Resources/Output/Resources ${fixtures}/Nib
                 ${fuzz}/seeds/nib
                 ${PROJECT_SOURCE_DIR}/Tests/Controls/Fixtures)
pde_fuzzer(icns SOURCES ${fuzz}/fuzz_icns.cpp SEEDS ${driver}/Icons)
pde_fuzzer(image SOURCES ${fuzz}/fuzz_image.cpp SEEDS ${driver}/Pict/dv ${fuzz}/seeds/image)
# PPDs through libcups, the print session and the core's PPD code.
pde_fuzzer(ppd SOURCES ${fuzz}/fuzz_ppd.cpp LIBS pdecore SEEDS ${fixtures}/PPD ${driver}/PPD)
# The text rules from TextInfo dictionaries; page-number lists.
pde_fuzzer(text_rules SOURCES ${fuzz}/fuzz_text_rules.cpp LIBS pdecore
           SEEDS ${driver}/Plist ${fuzz}/seeds/text_rules)
pde_fuzzer(page_numbers SOURCES ${fuzz}/fuzz_page_numbers.cpp LIBS pdecore SEEDS ${fuzz}/seeds/page_numbers)
# The host's script parser.
pde_fuzzer(host_script SOURCES ${fuzz}/fuzz_host_script.cpp LIBS pdehostlib
           SEEDS ${PROJECT_SOURCE_DIR}/Tests/Host/scripts ${PROJECT_SOURCE_DIR}/Tests/HostWindow/scripts
                 ${PROJECT_SOURCE_DIR}/Tests/Output/scripts ${PROJECT_SOURCE_DIR}/Tests/Preview/scripts)
# SNMP replies at the value-handling layer.
pde_fuzzer(snmp_value SOURCES ${fuzz}/fuzz_snmp_value.cpp LIBS pdecore SEEDS ${fuzz}/seeds/snmp_value)
# The DevGate device description.
pde_fuzzer(devgate_description SOURCES ${fuzz}/fuzz_devgate_description.cpp LIBS devgate pdecore
           SEEDS ${fuzz}/seeds/devgate_reply)
# The cipher key file; stored encoded values.
pde_fuzzer(cipher_keys SOURCES ${fuzz}/fuzz_cipher_keys.cpp LIBS pdecore SEEDS ${driver}/Plist)
pde_fuzzer(encoded_values SOURCES ${fuzz}/fuzz_encoded_values.cpp LIBS pdecore SEEDS ${fuzz}/seeds/encoded_values)
# Device URIs and Bonjour names.
pde_fuzzer(device_uri SOURCES ${fuzz}/fuzz_device_uri.cpp LIBS pdecore SEEDS ${fuzz}/seeds/device_uri)

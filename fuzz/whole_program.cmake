# The whole of qorvapp on the scripted host, a kit screen typed onto the text screen, and the
# command interpreter. They open files by name, in a scratch folder of their own (the library
# fuzz).
qorv_library(fuzz fuzz_folder.cpp)
target_compile_definitions(fuzz PRIVATE QORV_KIT_DIR="${QORV_SOURCE_ROOT}/kit")

qorv_fuzzer(qorvapp_fuzzer qorvapp_fuzzer.cpp)
target_link_libraries(qorvapp_fuzzer PRIVATE application host_scripted fuzz)
qorv_fuzzer(kit_screen_fuzzer kit_screen_fuzzer.cpp)
target_link_libraries(kit_screen_fuzzer PRIVATE console host_scripted fuzz)
qorv_fuzzer(command_interpreter_fuzzer command_interpreter_fuzzer.cpp)
target_link_libraries(command_interpreter_fuzzer PRIVATE platform_dos fuzz)

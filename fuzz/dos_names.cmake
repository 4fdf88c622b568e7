# The DOS name rules on file names from the file system.
qorv_fuzzer(dos_name_fuzzer dos_name_fuzzer.cpp)
target_link_libraries(dos_name_fuzzer PRIVATE platform_dos)

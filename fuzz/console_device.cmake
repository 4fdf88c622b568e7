# The console device (every byte a screen file can hold) and the dir command's patterns.
qorv_fuzzer(console_device_fuzzer console_device_fuzzer.cpp)
target_link_libraries(console_device_fuzzer PRIVATE platform_dos)
qorv_fuzzer(dir_pattern_fuzzer dir_pattern_fuzzer.cpp)
target_link_libraries(dir_pattern_fuzzer PRIVATE platform_dos)

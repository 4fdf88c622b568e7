# fliview's standard input and output (the name buffer, echo, the 8x8 teletype) and the window
# host's mapping of typed text and keys.
qorv_fuzzer(fliview_console_fuzzer fliview_console_fuzzer.cpp)
target_link_libraries(fliview_console_fuzzer PRIVATE viewer_flow host_display host_scripted)
qorv_fuzzer(window_keys_fuzzer window_keys_fuzzer.cpp)
target_link_libraries(window_keys_fuzzer PRIVATE host_window)

# The lines standard error held while the terminal was raw, given back broken between words.
qorv_fuzzer(end_lines_fuzzer end_lines_fuzzer.cpp)
target_link_libraries(end_lines_fuzzer PRIVATE host_terminal)

# The terminal host's input decoder: every byte a terminal or a paste can send, at any time.
qorv_fuzzer(terminal_input_fuzzer terminal_input_fuzzer.cpp)
target_link_libraries(terminal_input_fuzzer PRIVATE host_terminal)

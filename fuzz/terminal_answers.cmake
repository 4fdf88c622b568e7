# What a terminal answers when fliview asks what pictures it can show.
qorv_fuzzer(terminal_answers_fuzzer terminal_answers_fuzzer.cpp)
target_link_libraries(terminal_answers_fuzzer PRIVATE host_terminal_picture)

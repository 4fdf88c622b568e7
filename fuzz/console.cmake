# The console's answer reader: every key a keyboard or a paste can give, typed one by one or ahead.
qorv_fuzzer(console_answer_fuzzer console_answer_fuzzer.cpp)
target_link_libraries(console_answer_fuzzer PRIVATE console host_scripted)

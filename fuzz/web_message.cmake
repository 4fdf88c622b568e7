# qorvweb: a browser's WebSocket frames and messages, and its HTTP requests.
qorv_fuzzer(web_message_fuzzer web_message_fuzzer.cpp)
target_link_libraries(web_message_fuzzer PRIVATE web)

# qorvweb: a browser's WebSocket frames and messages, its HTTP requests (to the routing and to
# the real server's accept loop), and what qorvapp reports on its pipe (the record rule).
qorv_fuzzer(web_message_fuzzer web_message_fuzzer.cpp)
target_link_libraries(web_message_fuzzer PRIVATE web)

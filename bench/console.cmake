# The console: a full screen of WriteLine and a 255-character answer typed through ReadAnswer.
add_executable(console_bench console_bench.cpp)
target_link_libraries(console_bench PRIVATE console host_scripted benchmark::benchmark)
qorv_options(console_bench)

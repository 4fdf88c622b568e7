# The terminal host: processor use of an idle key poll (getrusage), key-to-screen latency
# through a pseudo-terminal (the probe program read by libvterm), and the bytes the renderer
# sends for a highlight move and for a full screen of ANSI art.
add_executable(terminal_idle_bench terminal_idle_bench.cpp)
target_link_libraries(terminal_idle_bench PRIVATE host_terminal util)
qorv_options(terminal_idle_bench)

add_executable(terminal_latency_bench terminal_latency_bench.cpp)
target_link_libraries(terminal_latency_bench PRIVATE e2e)
target_compile_definitions(terminal_latency_bench PRIVATE TERMINAL_PROBE="$<TARGET_FILE:terminal_probe>")
add_dependencies(terminal_latency_bench terminal_probe)
qorv_options(terminal_latency_bench)

add_executable(terminal_render_bench terminal_render_bench.cpp)
target_link_libraries(terminal_render_bench PRIVATE host_terminal platform_dos benchmark::benchmark)
target_compile_definitions(terminal_render_bench PRIVATE QORV_SOURCE_ROOT="${PROJECT_SOURCE_DIR}")
qorv_options(terminal_render_bench)

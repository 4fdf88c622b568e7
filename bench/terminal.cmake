# The terminal host: what qorvapp costs while it waits (wake-ups and processor share from
# /proc), key-to-screen latency through a pseudo-terminal (the probe program and qorvapp's
# answer editor, read by libvterm), and the bytes the renderer sends for a highlight move and
# for a full screen of ANSI art.
qorv_library(process_meter process_meter.cpp qorvapp_run.cpp)
target_link_libraries(process_meter PUBLIC support_e2e support)
target_compile_definitions(process_meter PRIVATE QORVAPP_BINARY="$<TARGET_FILE:qorvapp>"
                                                 QORV_SOURCE_ROOT="${PROJECT_SOURCE_DIR}")
add_dependencies(process_meter qorvapp)

add_executable(terminal_idle_bench terminal_idle_bench.cpp)
target_link_libraries(terminal_idle_bench PRIVATE process_meter)
qorv_options(terminal_idle_bench)

add_executable(terminal_latency_bench terminal_latency_bench.cpp)
target_link_libraries(terminal_latency_bench PRIVATE process_meter)
target_compile_definitions(terminal_latency_bench PRIVATE TERMINAL_PROBE="$<TARGET_FILE:terminal_probe>")
add_dependencies(terminal_latency_bench terminal_probe)
qorv_options(terminal_latency_bench)

add_executable(terminal_render_bench terminal_render_bench.cpp)
target_link_libraries(terminal_render_bench PRIVATE host_terminal platform_dos benchmark::benchmark)
target_compile_definitions(terminal_render_bench PRIVATE QORV_SOURCE_ROOT="${PROJECT_SOURCE_DIR}")
qorv_options(terminal_render_bench)

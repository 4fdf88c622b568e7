# The terminal host: processor use of an idle key poll (getrusage), key-to-screen latency
# through a pseudo-terminal (the probe program read by libvterm), and the bytes the renderer
# sends for a highlight move and for a full screen of ANSI art.
find_package(PkgConfig REQUIRED)
pkg_check_modules(BENCH_VTERM REQUIRED IMPORTED_TARGET vterm)

add_executable(terminal_idle_bench terminal_idle_bench.cpp)
target_link_libraries(terminal_idle_bench PRIVATE host_terminal util)
qorv_options(terminal_idle_bench)

add_executable(terminal_latency_bench terminal_latency_bench.cpp
               ${PROJECT_SOURCE_DIR}/tests/e2e/emulated_terminal.cpp ${PROJECT_SOURCE_DIR}/tests/e2e/pty_terminal.cpp)
target_include_directories(terminal_latency_bench PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(terminal_latency_bench PRIVATE PkgConfig::BENCH_VTERM util)
target_compile_definitions(terminal_latency_bench PRIVATE TERMINAL_PROBE="$<TARGET_FILE:terminal_probe>")
add_dependencies(terminal_latency_bench terminal_probe)
qorv_options(terminal_latency_bench)

add_executable(terminal_render_bench terminal_render_bench.cpp)
target_link_libraries(terminal_render_bench PRIVATE host_terminal platform_dos benchmark::benchmark)
target_compile_definitions(terminal_render_bench PRIVATE QORV_SOURCE_ROOT="${PROJECT_SOURCE_DIR}")
qorv_options(terminal_render_bench)

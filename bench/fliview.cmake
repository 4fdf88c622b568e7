# fliview: the window host's cost of a changed picture, and the whole program's processor use
# in the pause, at the prompt and playing a.fli (both on a virtual X server of their own).
add_executable(window_present_bench window_present_bench.cpp
               ${PROJECT_SOURCE_DIR}/platform/host/window/virtual_display.cpp)
find_package(X11 REQUIRED)
target_link_libraries(window_present_bench PRIVATE host_window benchmark::benchmark X11::X11)
qorv_options(window_present_bench)

find_package(PkgConfig REQUIRED)
pkg_check_modules(FLIVIEW_BENCH_VTERM REQUIRED IMPORTED_TARGET vterm)
add_executable(fliview_cpu_bench fliview_cpu_bench.cpp
               ${PROJECT_SOURCE_DIR}/platform/host/window/virtual_display.cpp
               ${PROJECT_SOURCE_DIR}/tests/e2e/emulated_terminal.cpp ${PROJECT_SOURCE_DIR}/tests/e2e/pty_terminal.cpp)
target_include_directories(fliview_cpu_bench PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(fliview_cpu_bench PRIVATE PkgConfig::FLIVIEW_BENCH_VTERM util X11::X11)
target_compile_definitions(fliview_cpu_bench PRIVATE FLIVIEW_BINARY="$<TARGET_FILE:fliview>"
                                                     QORV_SOURCE_ROOT="${PROJECT_SOURCE_DIR}")
add_dependencies(fliview_cpu_bench fliview)
qorv_options(fliview_cpu_bench)

# The terminal picture of mode 13h: bytes and processor time per frame of a real animation.
add_executable(picture_bench picture_bench.cpp)
target_link_libraries(picture_bench PRIVATE host_picture viewer_engine host_scripted
                      benchmark::benchmark)
target_compile_definitions(picture_bench PRIVATE QORV_SOURCE_ROOT="${PROJECT_SOURCE_DIR}")
qorv_options(picture_bench)

# fliview as a whole process on a pseudo-terminal without a window system: bytes per second and
# processor use while a.fli plays.
find_package(PkgConfig REQUIRED)
pkg_check_modules(PICTURE_BENCH_VTERM REQUIRED IMPORTED_TARGET vterm)
add_executable(picture_pty_bench picture_pty_bench.cpp
               ${PROJECT_SOURCE_DIR}/tests/e2e/emulated_terminal.cpp
               ${PROJECT_SOURCE_DIR}/tests/e2e/pty_terminal.cpp)
target_include_directories(picture_pty_bench PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(picture_pty_bench PRIVATE PkgConfig::PICTURE_BENCH_VTERM util)
target_compile_definitions(picture_pty_bench PRIVATE FLIVIEW_BINARY="$<TARGET_FILE:fliview>"
                                                     QORV_SOURCE_ROOT="${PROJECT_SOURCE_DIR}")
add_dependencies(picture_pty_bench fliview)
qorv_options(picture_pty_bench)

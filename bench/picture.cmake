# The terminal picture of mode 13h: bytes and processor time per frame of a real animation;
# libsixel is the sixel encoder the kit's own is measured against.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBSIXEL REQUIRED IMPORTED_TARGET libsixel)
qorv_library(corpus_animation corpus_animation.cpp)
target_link_libraries(corpus_animation PUBLIC host_terminal_picture viewer_engine host_scripted)
add_executable(picture_bench picture_bench.cpp)
target_link_libraries(picture_bench PRIVATE corpus_animation benchmark::benchmark PkgConfig::LIBSIXEL)
target_compile_definitions(picture_bench PRIVATE QORV_SOURCE_ROOT="${PROJECT_SOURCE_DIR}")
qorv_options(picture_bench)

# fliview as a whole process on a pseudo-terminal without a window system: bytes per second and
# processor use while a.fli plays.
add_executable(picture_pty_bench picture_pty_bench.cpp)
target_link_libraries(picture_pty_bench PRIVATE support_e2e)
target_compile_definitions(picture_pty_bench PRIVATE FLIVIEW_BINARY="$<TARGET_FILE:fliview>"
                                                     QORV_SOURCE_ROOT="${PROJECT_SOURCE_DIR}")
add_dependencies(picture_pty_bench fliview)
qorv_options(picture_pty_bench)

# a.fli in xterm (sixel) and kitty on virtual X servers: pictures per second against the file's
# rate, bytes per picture and fliview's processor share, the bytes relayed by this program.
add_executable(picture_terminals_bench picture_terminals_bench.cpp)
target_link_libraries(picture_terminals_bench PRIVATE corpus_animation process_meter support_window util)
target_compile_definitions(picture_terminals_bench PRIVATE FLIVIEW_BINARY="$<TARGET_FILE:fliview>"
                                                           QORV_SOURCE_ROOT="${PROJECT_SOURCE_DIR}")
add_dependencies(picture_terminals_bench fliview)
qorv_options(picture_terminals_bench)

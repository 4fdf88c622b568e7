# fliview: the window host's cost of a changed picture, and the whole program's processor use
# in the pause, at the prompt and playing a.fli, its peak memory and a key's way to the window's
# picture (both on a virtual X server of their own).
add_executable(window_present_bench window_present_bench.cpp)
target_link_libraries(window_present_bench PRIVATE host_window support_window benchmark::benchmark)
qorv_options(window_present_bench)

find_package(X11 REQUIRED)
add_executable(fliview_cpu_bench fliview_cpu_bench.cpp)
target_link_libraries(fliview_cpu_bench PRIVATE process_meter support_window X11::X11 X11::Xtst X11::Xdamage)
target_compile_definitions(fliview_cpu_bench PRIVATE FLIVIEW_BINARY="$<TARGET_FILE:fliview>"
                                                     QORV_SOURCE_ROOT="${PROJECT_SOURCE_DIR}")
add_dependencies(fliview_cpu_bench fliview)
qorv_options(fliview_cpu_bench)

# Key to screen from fliview's window: XTEST key presses timed until the terminal rings.
add_executable(window_latency_bench window_latency_bench.cpp)
target_link_libraries(window_latency_bench PRIVATE process_meter support_window X11::X11 X11::Xtst)
target_compile_definitions(window_latency_bench PRIVATE FLIVIEW_BINARY="$<TARGET_FILE:fliview>"
                                                        QORV_SOURCE_ROOT="${PROJECT_SOURCE_DIR}")
add_dependencies(window_latency_bench fliview)
qorv_options(window_latency_bench)

# Start to the window and its first frame, and peak memory, beside a minimal SDL program; and
# `fliview FILE...`'s key to the next file.
find_package(SDL2 REQUIRED)
add_executable(sdl_window_reference sdl_window_reference.cpp)
target_link_libraries(sdl_window_reference PRIVATE SDL2::SDL2)
add_executable(window_start_bench window_start_bench.cpp)
target_link_libraries(window_start_bench PRIVATE process_meter support_window fliwriter X11::X11 X11::Xtst
                                                 X11::Xdamage)
target_compile_definitions(window_start_bench PRIVATE FLIVIEW_BINARY="$<TARGET_FILE:fliview>"
                                                      SDL_WINDOW_REFERENCE="$<TARGET_FILE:sdl_window_reference>")
add_dependencies(window_start_bench fliview sdl_window_reference)
qorv_options(window_start_bench)
qorv_options(sdl_window_reference)

# The terminal picture of mode 13h: bytes and processor time per frame of a real animation.
add_executable(picture_bench picture_bench.cpp)
target_link_libraries(picture_bench PRIVATE host_picture viewer_engine host_scripted
                      benchmark::benchmark)
target_compile_definitions(picture_bench PRIVATE QORV_SOURCE_ROOT="${PROJECT_SOURCE_DIR}")
qorv_options(picture_bench)

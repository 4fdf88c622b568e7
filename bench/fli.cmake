# The FLI engine: decode rate (Google Benchmark) and real-clock playback timing and CPU use;
# fli.sh compares flidump with ffmpeg over the same looping decode.
add_executable(fli_decode_bench fli_decode_bench.cpp)
target_link_libraries(fli_decode_bench PRIVATE viewer_engine benchmark::benchmark)
target_compile_definitions(fli_decode_bench PRIVATE QORV_SOURCE_ROOT="${PROJECT_SOURCE_DIR}")
qorv_options(fli_decode_bench)

# Playback's intervals where the frames are shown: in a window on a virtual X server.
add_executable(fli_playback_bench fli_playback_bench.cpp)
target_link_libraries(fli_playback_bench PRIVATE viewer_engine host_window support_window support)
target_compile_definitions(fli_playback_bench PRIVATE QORV_SOURCE_ROOT="${PROJECT_SOURCE_DIR}")
qorv_options(fli_playback_bench)

# The generated full-screen byte-run and copy files that fli.sh times.
add_executable(fli_samples fli_samples.cpp)
target_link_libraries(fli_samples PRIVATE fliwriter)
qorv_options(fli_samples)

# The minimal decoder that sets the bar for flidump in fli.sh.
add_executable(fli_reference fli_reference.cpp)
target_include_directories(fli_reference PRIVATE ${PROJECT_SOURCE_DIR})
qorv_options(fli_reference)

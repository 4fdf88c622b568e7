# The FLI engine over whole files: reader, decoders and playback.
qorv_fuzzer(fli_fuzzer fli_fuzzer.cpp)
target_link_libraries(fli_fuzzer PRIVATE viewer_engine)

# The terminal host's text view and the picture renderer, their bytes read back by the tests'
# terminal emulator (libvterm).
qorv_fuzzer(text_screen_view_fuzzer text_screen_view_fuzzer.cpp)
target_link_libraries(text_screen_view_fuzzer PRIVATE host_terminal support_e2e)
qorv_fuzzer(picture_renderer_fuzzer picture_renderer_fuzzer.cpp)
target_link_libraries(picture_renderer_fuzzer PRIVATE host_terminal_picture support_e2e)

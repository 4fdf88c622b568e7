# The screenshot tool's readers: the screen dump that harnesses write, and PSF console fonts.
qorv_fuzzer(cell_dump_fuzzer cell_dump_fuzzer.cpp)
target_link_libraries(cell_dump_fuzzer PRIVATE screenshot_png)
qorv_fuzzer(psf_font_fuzzer psf_font_fuzzer.cpp)
target_link_libraries(psf_font_fuzzer PRIVATE screenshot_psf)

# The font tool's reader of PSF console fonts.
qorv_fuzzer(psf_font_fuzzer psf_font_fuzzer.cpp)
target_link_libraries(psf_font_fuzzer PRIVATE fonts)

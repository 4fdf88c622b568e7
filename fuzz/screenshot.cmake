# The screenshot tool's reader of the screen dump that harnesses write.
qorv_fuzzer(cell_dump_fuzzer cell_dump_fuzzer.cpp)
target_link_libraries(cell_dump_fuzzer PRIVATE screenshot_png)

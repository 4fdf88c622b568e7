# The viewer flow, its DOS console and host, and the fliview program entry.

# The BIOS's 8x8 font, made at build time from Debian's code page 865 console font.
find_file(QORV_FONT8X8 cp865-8x8.psf.gz PATHS /usr/share/consolefonts NO_DEFAULT_PATH)
if(NOT QORV_FONT8X8)
  message(FATAL_ERROR "The 8x8 console font is missing (Debian package console-data): run scripts/install-deps.sh")
endif()
add_executable(font8x8_generator font8x8_generator.cpp)
target_link_libraries(font8x8_generator PRIVATE screenshot_psf)
set_target_properties(font8x8_generator PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
qorv_options(font8x8_generator)
set(QORV_FONT8X8_PSF ${CMAKE_CURRENT_BINARY_DIR}/font8x8.psf)
set(QORV_FONT8X8_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/font8x8.cpp)
add_custom_command(OUTPUT ${QORV_FONT8X8_SOURCE}
                   COMMAND gzip -dc ${QORV_FONT8X8} > ${QORV_FONT8X8_PSF}
                   COMMAND font8x8_generator ${QORV_FONT8X8_PSF} ${QORV_FONT8X8_SOURCE}
                   DEPENDS font8x8_generator ${QORV_FONT8X8}
                   COMMENT "Converting the 8x8 console font" VERBATIM)

qorv_library(viewer_flow
  viewer_flow.cpp
  dos_console.cpp
  graphics_teletype.cpp
  ${QORV_FONT8X8_SOURCE}
)
target_link_libraries(viewer_flow PUBLIC viewer_engine platform_dos)

qorv_library(viewer_host viewer_host.cpp)
target_link_libraries(viewer_host PUBLIC viewer_flow host_terminal host_window host_picture)

add_executable(fliview main.cpp)
target_link_libraries(fliview PRIVATE viewer_host)
qorv_options(fliview)

qorv_tests(fliview_tests
  SOURCES viewer_flow_test.cpp graphics_teletype_test.cpp
  LIBS viewer_flow host_scripted fliwriter test_support
)

qorv_tests(fliview_e2e_tests
  SOURCES fliview_e2e_test.cpp
  LIBS viewer_engine host_scripted window_testing host_window e2e_harness
)
if(TARGET fliview_e2e_tests)
  target_compile_definitions(fliview_e2e_tests PRIVATE FLIVIEW_BINARY="$<TARGET_FILE:fliview>")
  add_dependencies(fliview_e2e_tests fliview)
endif()

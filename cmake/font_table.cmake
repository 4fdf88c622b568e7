# qorv_font_table_check(FONT name HEIGHT n HEADER header TABLE name SOURCE file [CODE_PAGE 865]):
# the glyph table TABLE (declared in HEADER) is kept in the source tree as SOURCE, made by
# tools/fonts/font_table from the Debian console font FONT, so that building needs no console
# font. With the tests, a test makes the table again from the installed font (package
# console-data, in the test layer of scripts/install-deps.sh) and finds it equal to SOURCE.
function(qorv_font_table_check)
  if(NOT QORV_TESTS)
    return()
  endif()
  cmake_parse_arguments(F "" "FONT;HEIGHT;HEADER;TABLE;SOURCE;CODE_PAGE" "" ${ARGN})
  string(REGEX REPLACE ".*::" "" name ${F_TABLE})
  add_test(NAME FontTable.${name}
           COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:font_table> -DCODE_PAGE=${F_CODE_PAGE}
                   -DFONT=/usr/share/consolefonts/${F_FONT} -DHEIGHT=${F_HEIGHT} -DHEADER=${F_HEADER}
                   -DTABLE=${F_TABLE} -DSOURCE=${CMAKE_CURRENT_SOURCE_DIR}/${F_SOURCE}
                   -DMADE=${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp -P ${PROJECT_SOURCE_DIR}/cmake/check_font_table.cmake)
endfunction()

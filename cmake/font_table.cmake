# qorv_font_table(var FONT name HEIGHT n HEADER header TABLE name [CODE_PAGE 865]) : the glyph
# table TABLE (declared in HEADER) made at build time by tools/fonts from the Debian console font
# FONT; the generated source's path in var, to be listed among a library's sources.
function(qorv_font_table var)
  cmake_parse_arguments(F "" "FONT;HEIGHT;HEADER;TABLE;CODE_PAGE" "" ${ARGN})
  find_file(QORV_FONT_${F_FONT} ${F_FONT} PATHS /usr/share/consolefonts NO_DEFAULT_PATH)
  if(NOT QORV_FONT_${F_FONT})
    message(FATAL_ERROR "The console font ${F_FONT} is missing (Debian package console-data): "
                        "run scripts/install-deps.sh")
  endif()
  set(code_page)
  if(F_CODE_PAGE)
    set(code_page --code-page ${F_CODE_PAGE})
  endif()
  string(REGEX REPLACE ".*::" "" name ${F_TABLE})
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  add_custom_command(OUTPUT ${source}
                     COMMAND font_table ${code_page} ${QORV_FONT_${F_FONT}} ${F_HEIGHT} ${F_HEADER}
                             ${F_TABLE} ${source}
                     DEPENDS font_table ${QORV_FONT_${F_FONT}}
                     COMMENT "Converting the console font ${F_FONT}" VERBATIM)
  set(${var} ${source} PARENT_SCOPE)
endfunction()

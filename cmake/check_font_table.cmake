# The test of a kept glyph table (see qorv_font_table_check): font_table makes it again from the
# console font into MADE, which must be SOURCE byte for byte.
if(NOT EXISTS ${FONT})
  message(FATAL_ERROR "The console font ${FONT} is missing (Debian package console-data): "
                      "run scripts/install-deps.sh test")
endif()
set(options)
if(CODE_PAGE)
  set(options --code-page ${CODE_PAGE})
endif()
execute_process(COMMAND ${TOOL} ${options} ${FONT} ${HEIGHT} ${HEADER} ${TABLE} ${MADE} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "font_table could not make ${TABLE} from ${FONT}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SOURCE} ${MADE} RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "${SOURCE} is not what font_table makes of ${FONT}: ${MADE} is; "
                      "copy it over ${SOURCE} if the change is meant")
endif()

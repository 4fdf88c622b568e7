# One place for the warning flags and the test registration every folder uses.

function(qorv_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                         -Wno-sign-conversion)
  # Every function starts on a 64-byte boundary, so a hot loop keeps its place against the
  # processor's fetch blocks whatever code lands before it: the same decoders, only moved, read
  # up to 15 % apart.
  target_compile_options(${target} PRIVATE -falign-functions=64)
  if(QORV_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# qorv_library(name SOURCES...) : one static library per folder, included from the project root.
function(qorv_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  qorv_options(${name})
endfunction()

# qorv_tests(name SOURCES... LIBS libs...) : one GoogleTest binary per folder, discovered by ctest.
function(qorv_tests name)
  if(NOT QORV_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE QORV_SOURCE_ROOT="${PROJECT_SOURCE_DIR}"
                                             QORV_BINARY_DIR="${CMAKE_BINARY_DIR}")
  qorv_options(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

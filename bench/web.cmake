# qorvweb: memory and processor per session, 32 scripted visitors at once (whole process, /proc).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(Boost 1.74 REQUIRED)
pkg_check_modules(WEB_BENCH_VTERM REQUIRED IMPORTED_TARGET vterm)
add_executable(web_session_bench web_session_bench.cpp
               ${PROJECT_SOURCE_DIR}/web/test_support/form_cues.cpp
               ${PROJECT_SOURCE_DIR}/web/test_support/server_process.cpp
               ${PROJECT_SOURCE_DIR}/web/test_support/visitor.cpp
               ${PROJECT_SOURCE_DIR}/tests/e2e/emulated_terminal.cpp)
target_include_directories(web_session_bench PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(web_session_bench PRIVATE application Boost::headers PkgConfig::WEB_BENCH_VTERM Threads::Threads)
target_compile_definitions(web_session_bench PRIVATE QORVWEB_BINARY="$<TARGET_FILE:qorvweb>"
                                                     QORV_SOURCE_ROOT="${PROJECT_SOURCE_DIR}")
add_dependencies(web_session_bench qorvweb qorvapp)
qorv_options(web_session_bench)

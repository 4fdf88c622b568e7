# qorvweb: memory and processor per session, 32 scripted visitors at once (whole process, /proc).
find_package(Threads REQUIRED)
find_package(Boost 1.74 REQUIRED)
add_executable(web_session_bench web_session_bench.cpp
               ${PROJECT_SOURCE_DIR}/tests/support/web/form_cues.cpp
               ${PROJECT_SOURCE_DIR}/tests/support/web/server_process.cpp
               ${PROJECT_SOURCE_DIR}/tests/support/web/visitor.cpp)
target_link_libraries(web_session_bench PRIVATE application support_e2e Boost::headers Threads::Threads)
target_compile_definitions(web_session_bench PRIVATE QORVWEB_BINARY="$<TARGET_FILE:qorvweb>"
                                                     QORV_SOURCE_ROOT="${PROJECT_SOURCE_DIR}")
add_dependencies(web_session_bench qorvweb qorvapp)
qorv_options(web_session_bench)

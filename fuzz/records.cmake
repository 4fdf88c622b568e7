# qorvrecords: a record file read whole and against each role's form.
qorv_fuzzer(records_fuzzer records_fuzzer.cpp)
target_link_libraries(records_fuzzer PRIVATE records_form)

# Tests of the services half: keyboard, programs, command interpreter,
# printer, file names, settings and clock.
add_executable(platform_services_tests
  ${CMAKE_CURRENT_LIST_DIR}/terminfo_fixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/key_decoder_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/unicode_to_cp437_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terminal_key_source_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dos_file_names_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/program_search_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/processes_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/command_interpreter_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/printer_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clock_test.cpp
)
target_include_directories(platform_services_tests PRIVATE ${CURSES_INCLUDE_DIRS})
target_link_libraries(platform_services_tests PRIVATE platform GTest::gtest_main ${CURSES_LIBRARIES})
gtest_discover_tests(platform_services_tests)

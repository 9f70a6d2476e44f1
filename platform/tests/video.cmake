# Tests of the screen half of the platform (included by CMakeLists.txt here).
add_executable(platform_video_tests
  ${CMAKE_CURRENT_LIST_DIR}/cp437_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rendition_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rendition_change_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cursor_motion_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terminal_writer_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/headless_display_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/console_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/emulator.cpp
)
target_link_libraries(platform_video_tests PRIVATE platform GTest::gtest_main GTest::gmock)
gtest_discover_tests(platform_video_tests)

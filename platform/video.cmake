# The screen half of the platform: video memory and BIOS video services, the
# displays (headless and terminal) and the terminal writer.
target_sources(platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/video.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display.cpp
  ${CMAKE_CURRENT_LIST_DIR}/headless_display.cpp
  ${CMAKE_CURRENT_LIST_DIR}/console.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cp437.cpp
  ${CMAKE_CURRENT_LIST_DIR}/glyph_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rendition.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rendition_change.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cursor_motion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terminfo_access.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terminal_caps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terminal_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terminal_display.cpp
)

# platform/tests holds the tests of both halves; whichever half comes first adds it.
if(BUILD_TESTING AND NOT TARGET platform_tests_dir_marker)
  add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/tests)
endif()

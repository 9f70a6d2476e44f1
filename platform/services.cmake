# The services half of the platform: keyboard decoding and key sources,
# programs, the command interpreter, the printer, DOS-like file names,
# settings and the clock.
target_sources(platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/status.cpp
  ${CMAKE_CURRENT_LIST_DIR}/key_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/key_decoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/unicode_to_cp437.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terminfo_lookup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terminal_key_source.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scripted_key_source.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fd_io.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dos_file_names.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_file_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/program_search.cpp
  ${CMAKE_CURRENT_LIST_DIR}/program_chain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/working_directory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/spawn.cpp
  ${CMAKE_CURRENT_LIST_DIR}/system_processes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fake_processes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/command_builtins.cpp
  ${CMAKE_CURRENT_LIST_DIR}/command_interpreter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/system_printer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fake_printer.cpp
)

# platform/tests holds the tests of both halves; whichever half comes first adds it.
if(BUILD_TESTING AND NOT TARGET platform_tests_dir_marker)
  add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/tests)
endif()

# The DOSBox runner behind `w95 run` for 16-bit DOS programs.
include(${CMAKE_SOURCE_DIR}/cmake/W95DosProgram.cmake)

add_library(w95_dos_runner STATIC ${CMAKE_CURRENT_LIST_DIR}/dos_runner.cpp)
target_include_directories(w95_dos_runner PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(w95_dos_runner PRIVATE w95_host)

if(BUILD_TESTING)
  set(dos_fixture_dir ${CMAKE_CURRENT_BINARY_DIR}/dos_fixtures)
  foreach(fixture probe hang)
    string(TOUPPER ${fixture} fixture_name)
    w95_dos_program(dos_runner_fixture_${fixture}
      SOURCE ${CMAKE_CURRENT_LIST_DIR}/tests/dos_fixtures/${fixture}.asm
      OUTPUT ${dos_fixture_dir}/${fixture_name}.COM)
  endforeach()

  add_executable(dos_runner_tests ${CMAKE_CURRENT_LIST_DIR}/tests/dos_runner_test.cpp)
  target_link_libraries(dos_runner_tests PRIVATE w95_dos_runner GTest::gtest GTest::gtest_main)
  target_compile_definitions(dos_runner_tests PRIVATE W95_DOS_FIXTURE_DIR="${dos_fixture_dir}")
  add_dependencies(dos_runner_tests dos_runner_fixture_probe dos_runner_fixture_hang)
  gtest_discover_tests(dos_runner_tests TEST_PREFIX "dos_runner.")
endif()

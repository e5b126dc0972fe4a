# `w95 reg`: the registry of a machine from the host, and REGEDIT4 export and import.
add_library(w95_reg_command STATIC
  ${CMAKE_CURRENT_LIST_DIR}/reg_command.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reg_command_keys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reg_command_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reg_command_transfer.cpp)
target_link_libraries(w95_reg_command PUBLIC w95_advapi32 PRIVATE w95_host)
target_include_directories(w95_reg_command PUBLIC ${CMAKE_SOURCE_DIR})

if(BUILD_TESTING)
  w95_test(reg_command_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/reg_command_test.cpp LIBS w95_reg_command)
endif()

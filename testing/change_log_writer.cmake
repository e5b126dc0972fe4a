target_sources(w95_testing PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/change_log_writer.cpp ${CMAKE_CURRENT_SOURCE_DIR}/registry_step.cpp)

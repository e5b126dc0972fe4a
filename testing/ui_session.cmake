target_sources(w95_testing PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/ui_session.cpp)

# The cut library is preloaded into the programs a test runs; it is built beside the
# test support, and the tests that cut depend on it (w95_cut).
add_library(w95_cut SHARED ${CMAKE_CURRENT_SOURCE_DIR}/cut_shim.cpp)
set_target_properties(w95_cut PROPERTIES OUTPUT_NAME w95_cut LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/testing)
target_link_libraries(w95_cut PRIVATE ${CMAKE_DL_LIBS})
target_sources(w95_testing PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/cut_point.cpp)

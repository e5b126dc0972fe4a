# Modules carry their Windows file names: QVCOMP32.DLL is an ELF shared object whose
# SONAME is that name, and every module finds its neighbours through $ORIGIN.
# In the build tree the personality's DLLs sit in build/system beside build/suite; in a
# machine they sit in C:\WINDOWS\SYSTEM, which programs in the drive's root, in
# C:\WINDOWS, or one or two folders deep (C:\Program Files\Mendwell) find here.
# Programs started by the personality also get the machine's system directory in
# LD_LIBRARY_PATH, wherever they lie.
set(W95_RUNPATH "\$ORIGIN:\$ORIGIN/../system:\$ORIGIN/SYSTEM:\$ORIGIN/WINDOWS/SYSTEM:\$ORIGIN/../WINDOWS/SYSTEM:\$ORIGIN/../../WINDOWS/SYSTEM")

function(_w95_windows_name target file_name)
  string(REGEX MATCH "^(.*)(\\.[^.]+)$" _ ${file_name})
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME "${CMAKE_MATCH_1}" SUFFIX "${CMAKE_MATCH_2}"
    BUILD_RPATH "${W95_RUNPATH}" INSTALL_RPATH "${W95_RUNPATH}"
    BUILD_WITH_INSTALL_RPATH ON)
endfunction()

# _w95_export_table(target LIST): the module's export table, generated from its export
# list, the one place that says what the module exports. A list holds `include HEADER`
# lines naming the headers that declare the exports, then one row per export:
# `ORDINAL NAME`, or `ORDINAL NAME noname` for an export found by its ordinal only; `#`
# starts a comment. The list of every module is recorded for the test that checks them all.
function(_w95_export_table target list)
  set(list_path ${CMAKE_CURRENT_SOURCE_DIR}/${list})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list_path})
  file(STRINGS ${list_path} lines)
  set(includes "")
  set(rows "")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    elseif(line MATCHES "^include +([<\"].+[>\"])$")
      string(APPEND includes "#include ${CMAKE_MATCH_1}\n")
    elseif(line MATCHES "^([0-9]+) +([A-Za-z_][A-Za-z0-9_]*)( +noname)?$")
      set(name "\"${CMAKE_MATCH_2}\"")
      if(CMAKE_MATCH_3)
        set(name nullptr)
      endif()
      string(APPEND rows "    {${CMAKE_MATCH_1}, ${name}, reinterpret_cast<void*>(&${CMAKE_MATCH_2})},\n")
    else()
      message(FATAL_ERROR "${list_path}: not an export row: ${line}")
    endif()
  endforeach()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}.exports.cpp)
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  file(CONFIGURE OUTPUT ${out} @ONLY CONTENT "// Generated from ${list}: the module's export table.
#include <win32/exports.h>
@includes@
extern \"C\" const W95_EXPORT w95ModuleExports[] = {
@rows@    {0, nullptr, nullptr},
};

W95_DEFINE_EXPORT_TABLE(w95ModuleExports)
")
  target_sources(${target} PRIVATE ${out})
  set_property(GLOBAL APPEND PROPERTY W95_EXPORT_LISTS "$<TARGET_FILE:${target}>|${list_path}")
endfunction()

# w95_dll(target FILE NAME.DLL [SYSTEM] EXPORTS LIST SOURCES ... [LIBS ...])
# A DLL of the suite (build/suite) or, with SYSTEM, of the personality (build/system),
# exporting what its export list names.
function(w95_dll target)
  cmake_parse_arguments(A "SYSTEM" "FILE;EXPORTS" "SOURCES;LIBS" ${ARGN})
  if(NOT A_EXPORTS)
    message(FATAL_ERROR "w95_dll(${target}): every module needs its EXPORTS list")
  endif()
  add_library(${target} SHARED ${A_SOURCES})
  _w95_windows_name(${target} ${A_FILE})
  _w95_export_table(${target} ${A_EXPORTS})
  set_target_properties(${target} PROPERTIES NO_SONAME OFF)
  target_link_options(${target} PRIVATE "-Wl,-soname,${A_FILE}")
  # clang's sanitizer runtimes live in the program, so a fuzz build's modules leave
  # their symbols to it.
  if(NOT W95_FUZZ)
    target_link_options(${target} PRIVATE "-Wl,--no-undefined")
  endif()
  if(A_SYSTEM)
    set_target_properties(${target} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${W95_SYSTEM_DIR})
  else()
    set_target_properties(${target} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${W95_SUITE_DIR})
  endif()
  target_link_libraries(${target} PUBLIC ${A_LIBS})
endfunction()

# w95_export_lists(FILE): writes every module's file and export list, one `FILE|LIST` a
# line, for the test that checks the lists. Called once all modules are defined.
function(w95_export_lists file)
  get_property(lists GLOBAL PROPERTY W95_EXPORT_LISTS)
  file(GENERATE OUTPUT ${file} CONTENT "$<JOIN:${lists},\n>\n")
endfunction()

# w95_exe(target FILE NAME.EXE SOURCES ... [LIBS ...]): a program of the suite, started
# through the personality's WinMain entry.
function(w95_exe target)
  cmake_parse_arguments(A "" "FILE" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${A_SOURCES})
  _w95_windows_name(${target} ${A_FILE})
  # A program's own tables (exports, resources) are found through its dynamic symbols.
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${W95_SUITE_DIR} ENABLE_EXPORTS ON)
  target_link_libraries(${target} PRIVATE w95_winmain ${A_LIBS})
endfunction()

# w95_test(target SOURCES ... [LIBS ...]): a GoogleTest program registered with CTest.
function(w95_test target)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${A_SOURCES})
  target_link_libraries(${target} PRIVATE w95_testing GTest::gtest GTest::gtest_main ${A_LIBS})
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "W95_BUILD_DIR=${CMAKE_BINARY_DIR};TZ=UTC")
endfunction()

# w95_embed(target VAR file): compiles a binary file into the target as
# `extern const unsigned char VAR[]; extern const unsigned long VAR_size;`
function(w95_embed target var file)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${var}.embed.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DIN=${file} -DOUT=${out} -DVAR=${var}
            -P ${CMAKE_SOURCE_DIR}/cmake/embed_file.cmake
    DEPENDS ${file} ${CMAKE_SOURCE_DIR}/cmake/embed_file.cmake VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()

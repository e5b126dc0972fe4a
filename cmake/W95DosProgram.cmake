include_guard(GLOBAL)

# DOS programs are flat binaries that carry their own headers (an MZ executable spells
# its header out in the source; a .COM has none), so nasm alone builds them.
find_program(W95_NASM nasm REQUIRED)

# w95_dos_program(target SOURCE file.asm OUTPUT path): assembles a DOS program as part
# of ALL.
function(w95_dos_program target)
  cmake_parse_arguments(A "" "SOURCE;OUTPUT" "" ${ARGN})
  get_filename_component(source ${A_SOURCE} ABSOLUTE)
  get_filename_component(output_dir ${A_OUTPUT} DIRECTORY)
  add_custom_command(OUTPUT ${A_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir}
    COMMAND ${W95_NASM} -f bin -w+all -Werror -o ${A_OUTPUT} ${source}
    DEPENDS ${source}
    COMMENT "Assembling ${A_OUTPUT}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${A_OUTPUT})
endfunction()

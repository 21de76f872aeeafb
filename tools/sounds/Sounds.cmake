# Sounds are made at build time from text recipes: each content/audio/NAME.recipe
# holds the arguments of one sox effects chain (comments start with '#', lines
# are joined), which sox renders from silence into
# ${PROJECT_BINARY_DIR}/content/audio/NAME.wav, where the audio module looks.
#
# bankshot_generate_sounds(TARGET <target> RECIPES <dir>)
function(bankshot_generate_sounds)
  cmake_parse_arguments(ARG "" "TARGET;RECIPES" "" ${ARGN})
  find_program(SOX_EXECUTABLE sox)
  if(NOT SOX_EXECUTABLE)
    message(WARNING "sox is not installed: the game's sounds will not be generated")
    add_custom_target(${ARG_TARGET})
    return()
  endif()
  file(GLOB recipes CONFIGURE_DEPENDS "${ARG_RECIPES}/*.recipe")
  set(out_dir "${PROJECT_BINARY_DIR}/content/audio")
  set(outputs "")
  foreach(recipe ${recipes})
    get_filename_component(name "${recipe}" NAME_WE)
    file(STRINGS "${recipe}" lines)
    set(effects "")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "#.*$" "" line "${line}")
      string(STRIP "${line}" line)
      if(line)
        separate_arguments(words UNIX_COMMAND "${line}")
        list(APPEND effects ${words})
      endif()
    endforeach()
    set(wav "${out_dir}/${name}.wav")
    add_custom_command(
      OUTPUT "${wav}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${out_dir}"
      COMMAND ${SOX_EXECUTABLE} -q -n -r 44100 -b 16 -c 1 "${wav}" ${effects}
      DEPENDS "${recipe}"
      COMMENT "Generating sound ${name}.wav"
      VERBATIM)
    list(APPEND outputs "${wav}")
  endforeach()
  add_custom_target(${ARG_TARGET} ALL DEPENDS ${outputs})
endfunction()

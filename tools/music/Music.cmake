# Music is rendered at build time from scores: each content/audio/NAME.abc
# becomes ${PROJECT_BINARY_DIR}/content/audio/NAME.ogg (abc2midi, then
# fluidsynth with the TimGM6mb General MIDI sound font, then sox), beside the
# generated sounds, where the audio module looks.
#
# bankshot_render_music(TARGET <target> SCORES <dir>)
function(bankshot_render_music)
  cmake_parse_arguments(ARG "" "TARGET;SCORES" "" ${ARGN})
  find_program(ABC2MIDI_EXECUTABLE abc2midi)
  find_program(FLUIDSYNTH_EXECUTABLE fluidsynth)
  find_program(SOX_EXECUTABLE sox)
  find_file(BANKSHOT_SOUNDFONT TimGM6mb.sf2 PATHS /usr/share/sounds/sf2 NO_DEFAULT_PATH)
  if(NOT ABC2MIDI_EXECUTABLE OR NOT FLUIDSYNTH_EXECUTABLE OR NOT SOX_EXECUTABLE OR NOT BANKSHOT_SOUNDFONT)
    message(WARNING "abc2midi, fluidsynth, sox or timgm6mb-soundfont is missing: the music will not be rendered")
    add_custom_target(${ARG_TARGET})
    return()
  endif()
  set(script "${PROJECT_SOURCE_DIR}/tools/music/render-music.sh")
  file(GLOB scores CONFIGURE_DEPENDS "${ARG_SCORES}/*.abc")
  set(out_dir "${PROJECT_BINARY_DIR}/content/audio")
  set(outputs "")
  foreach(score ${scores})
    get_filename_component(name "${score}" NAME_WE)
    set(ogg "${out_dir}/${name}.ogg")
    add_custom_command(
      OUTPUT "${ogg}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${out_dir}"
      # A sound once made from a recipe of the same name would be found first.
      COMMAND ${CMAKE_COMMAND} -E rm -f "${out_dir}/${name}.wav"
      COMMAND "${script}" "${score}" "${BANKSHOT_SOUNDFONT}" "${ogg}"
      DEPENDS "${score}" "${script}"
      COMMENT "Rendering music ${name}.ogg"
      VERBATIM)
    list(APPEND outputs "${ogg}")
  endforeach()
  add_custom_target(${ARG_TARGET} ALL DEPENDS ${outputs})
endfunction()

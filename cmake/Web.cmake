# The WebAssembly build: the same game, compiled with Debian's emscripten
# against libraries built from Debian's source packages by scripts/web-deps.sh,
# which writes their install folders into the build folder's web-deps.txt.
if(NOT EXISTS "${CMAKE_BINARY_DIR}/web-deps.txt")
  message(FATAL_ERROR "No web libraries: run scripts/web-deps.sh ${CMAKE_BINARY_DIR} first")
endif()
file(READ "${CMAKE_BINARY_DIR}/web-deps.txt" bankshot_web_deps)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_BINARY_DIR}/web-deps.txt")
string(STRIP "${bankshot_web_deps}" bankshot_web_deps)
# Another set of libraries (a new version or recipe): forget what was found
# in the old one.
if(DEFINED CACHE{BANKSHOT_WEB_DEPS_USED} AND NOT "${BANKSHOT_WEB_DEPS_USED}" STREQUAL "${bankshot_web_deps}")
  get_cmake_property(cached CACHE_VARIABLES)
  foreach(old ${BANKSHOT_WEB_DEPS_USED})
    foreach(var ${cached})
      string(FIND "${${var}}" "${old}" at)
      if(at GREATER_EQUAL 0)
        unset(${var} CACHE)
      endif()
    endforeach()
  endforeach()
endif()
set(BANKSHOT_WEB_DEPS_USED "${bankshot_web_deps}" CACHE INTERNAL "The library folders this build was set up with")
list(APPEND CMAKE_FIND_ROOT_PATH ${bankshot_web_deps})
list(APPEND CMAKE_PREFIX_PATH ${bankshot_web_deps})
# Each library's own package file, never the one of emscripten's ports that
# its sysroot carries.
foreach(prefix ${bankshot_web_deps})
  file(GLOB packages LIST_DIRECTORIES true "${prefix}/lib/cmake/*")
  foreach(package ${packages})
    get_filename_component(name "${package}" NAME)
    set(${name}_DIR "${package}" CACHE PATH "" FORCE)
  endforeach()
endforeach()

# emcc's JavaScript optimizer needs Debian's acorn, which Node finds only here.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# Exceptions are caught in the loaders; floats are never contracted, so a
# shot lands where it lands on the desktop.
add_compile_options(-fexceptions -ffp-contract=off -Wno-deprecated-experimental-coroutine)
include_directories(SYSTEM ${CMAKE_CURRENT_LIST_DIR}/web-include)
add_link_options(-fexceptions)

# The header-only libraries come from the host's Debian packages; only their
# own folders are seen, never the host's system headers.
set(bankshot_host_headers "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${bankshot_host_headers}")
foreach(dir nlohmann CLI)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/install-deps.sh")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${bankshot_host_headers}/${dir}" SYMBOLIC)
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${bankshot_host_headers}")
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE "${bankshot_host_headers}")

find_library(BANKSHOT_SODIUM_LIBRARY sodium REQUIRED NO_CACHE)
find_path(BANKSHOT_SODIUM_INCLUDE sodium.h REQUIRED NO_CACHE)
add_library(PkgConfig::SODIUM STATIC IMPORTED)
set_target_properties(PkgConfig::SODIUM PROPERTIES IMPORTED_LOCATION "${BANKSHOT_SODIUM_LIBRARY}"
                                                   INTERFACE_INCLUDE_DIRECTORIES "${BANKSHOT_SODIUM_INCLUDE}")
find_package(Threads REQUIRED)

# The libraries are static: their plain target names stand for the static ones.
find_package(SDL2 REQUIRED)
foreach(lib SDL2_image SDL2_ttf SDL2_mixer)
  find_package(${lib} REQUIRED)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
  endif()
endforeach()

# The page, its script and the packed content: the shipped content folder and
# the sounds and faces made at build time, at the very paths the code was
# built with, so every file is read through the same asset seam.
function(bankshot_web_app target)
  set(out "${CMAKE_BINARY_DIR}/web")
  # In a file: a '$' would not survive the shell.
  file(WRITE "${CMAKE_BINARY_DIR}/web-library-funcs.json" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${out}" SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB
    -sFETCH=1 -lidbfs.js -sFORCE_FILESYSTEM=1 -sINVOKE_RUN=0 -sEXIT_RUNTIME=0
    -sMAX_WEBGL_VERSION=2 -sENVIRONMENT=web
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','callMain','UTF8ToString','addRunDependency','removeRunDependency']"
    "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
    # SDL's audio asks for these; the first resumes the sound at the first touch.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-funcs.json"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@${PROJECT_SOURCE_DIR}/content"
    "SHELL:--preload-file ${CMAKE_BINARY_DIR}/content@${CMAKE_BINARY_DIR}/content"
    "SHELL:--exclude-file *.tiled-project"
    "SHELL:--js-library ${PROJECT_SOURCE_DIR}/web/library.js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${PROJECT_SOURCE_DIR}/web/library.js")
  # The generated sounds, music and faces must be there before they are packed.
  add_dependencies(${target} content_audio content_music content_fonts)
  # The page's own files, copied beside the game whenever they change.
  set(page_files)
  foreach(name index.html shell.js favicon.svg)
    add_custom_command(OUTPUT "${out}/${name}"
      COMMAND ${CMAKE_COMMAND} -E copy "${PROJECT_SOURCE_DIR}/web/${name}" "${out}/${name}"
      DEPENDS "${PROJECT_SOURCE_DIR}/web/${name}" VERBATIM)
    list(APPEND page_files "${out}/${name}")
  endforeach()
  add_custom_target(${target}_page ALL DEPENDS ${page_files})
  add_dependencies(${target} ${target}_page)
endfunction()

# The music's sound font is a host file, outside the target's search roots.
if(EXISTS /usr/share/sounds/sf2/TimGM6mb.sf2)
  set(BANKSHOT_SOUNDFONT /usr/share/sounds/sf2/TimGM6mb.sf2 CACHE FILEPATH "The General MIDI sound font of the music")
endif()

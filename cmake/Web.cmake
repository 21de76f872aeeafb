# The WebAssembly build: the same game, compiled with Debian's emscripten
# against libraries built from Debian's source packages by scripts/web-deps.sh,
# which writes their install folders into the build folder's web-deps.txt.
if(NOT EXISTS "${CMAKE_BINARY_DIR}/web-deps.txt")
  message(FATAL_ERROR "No web libraries: run scripts/web-deps.sh ${CMAKE_BINARY_DIR} first")
endif()
file(READ "${CMAKE_BINARY_DIR}/web-deps.txt" bankshot_web_deps)
string(STRIP "${bankshot_web_deps}" bankshot_web_deps)
list(APPEND CMAKE_FIND_ROOT_PATH ${bankshot_web_deps})
list(APPEND CMAKE_PREFIX_PATH ${bankshot_web_deps})

# Exceptions are caught in the loaders; floats are never contracted, so a
# shot lands where it lands on the desktop.
add_compile_options(-fexceptions -ffp-contract=off)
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

find_library(BANKSHOT_SODIUM_LIBRARY sodium REQUIRED)
find_path(BANKSHOT_SODIUM_INCLUDE sodium.h REQUIRED)
add_library(PkgConfig::SODIUM STATIC IMPORTED)
set_target_properties(PkgConfig::SODIUM PROPERTIES IMPORTED_LOCATION "${BANKSHOT_SODIUM_LIBRARY}"
                                                   INTERFACE_INCLUDE_DIRECTORIES "${BANKSHOT_SODIUM_INCLUDE}")
find_package(Threads REQUIRED)

# The page, its script and the packed content: the shipped content folder and
# the sounds and faces made at build time, at the very paths the code was
# built with, so every file is read through the same asset seam.
function(bankshot_web_app target)
  set(out "${CMAKE_BINARY_DIR}/web")
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${out}" SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sSTACK_SIZE=1MB
    -sFETCH=1 -lidbfs.js -sFORCE_FILESYSTEM=1 -sINVOKE_RUN=0 -sEXIT_RUNTIME=0
    -sMAX_WEBGL_VERSION=2 -sENVIRONMENT=web
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','callMain','UTF8ToString']"
    "-sEXPORTED_FUNCTIONS=['_main']"
    --preload-file "${PROJECT_SOURCE_DIR}/content@${PROJECT_SOURCE_DIR}/content"
    --preload-file "${CMAKE_BINARY_DIR}/content@${CMAKE_BINARY_DIR}/content"
    --exclude-file "*.tiled-project")
  # The generated sounds, music and faces must be there before they are packed.
  add_dependencies(${target} content_audio content_music content_fonts)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${PROJECT_SOURCE_DIR}/web/index.html" "${out}/index.html"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${PROJECT_SOURCE_DIR}/web/shell.js" "${out}/shell.js"
    VERBATIM)
endfunction()

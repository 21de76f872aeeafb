#!/usr/bin/env bash
# Builds the libraries of the web build for WebAssembly from Debian's source
# packages of the very versions the desktop build links, once per version.
#
#   scripts/web-deps.sh [BUILD_DIR]     (build-web by default)
#
# Each library lands in a cache folder of its own, named by its package
# version and by this script's recipe, under
# ${BANKSHOT_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/bankshot/web-deps}, so a
# fresh clone on the same machine finds it again; BUILD_DIR/deps links to the
# set in use. Only what the game uses is built (no tools, samples or tests,
# and only the image and sound formats the content has). Emscripten's ports
# are not used: they would download.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
build_dir="$(realpath -m "${1:-$root/build-web}")"
jobs="${JOBS:-$(nproc)}"
cache="${BANKSHOT_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/bankshot/web-deps}"

# Source package and the exact version of each library, as the desktop links them.
packages=(
  "zlib 1:1.2.13.dfsg-1"
  "libpng1.6 1.6.39-2+deb12u5"
  "freetype 2.12.1+dfsg-5+deb12u4"
  "libsdl2 2.26.5+dfsg-1"
  "libsdl2-image 2.6.3+dfsg-1"
  "libsdl2-ttf 2.20.1+dfsg-2"
  "libsdl2-mixer 2.6.2+dfsg-2"
  "box2d 2.4.1-3"
  "libsodium 1.0.18-1+deb12u1"
)

export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
"$here/install-web-tools.sh"

# apt-get source needs a deb-src entry for the suite this machine runs.
suite="$(. /etc/os-release && echo "$VERSION_CODENAME")"
if ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "No deb-src entry for Debian $suite. As root, add one, then start again:" >&2
    echo "  printf 'Types: deb-src\\nURIs: http://deb.debian.org/debian\\nSuites: $suite $suite-updates\\nComponents: main\\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\\n' > /etc/apt/sources.list.d/bankshot-src.sources && apt-get update" >&2
    exit 1
  fi
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$suite" "$suite" >/etc/apt/sources.list.d/bankshot-src.sources
  apt-get update
fi

emcc_version="$(emcc -dumpversion)"
common=(-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF
  "-DCMAKE_C_FLAGS=-O2 -ffp-contract=off" "-DCMAKE_CXX_FLAGS=-O2 -ffp-contract=off")
if command -v ccache >/dev/null; then
  common+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

# The install folder of a library: its name, version, the compiler and its
# recipe (the functions that build it and the flags they share), so that a
# change to one library's recipe builds only that one again.
prefix_of() {
  local name="$1" version recipe
  version="$(version_of "$name")"
  recipe="$( (declare -f "build_$name" cmake_lib compile_archive; echo "${common[*]}") | sha256sum | cut -c1-12)"
  echo "$cache/$name-${version//[:+~]/_}-emcc$emcc_version-$recipe"
}
version_of() {
  local entry
  for entry in "${packages[@]}"; do
    [ "${entry%% *}" = "$1" ] && { echo "${entry#* }"; return; }
  done
  echo "unknown library $1" >&2
  exit 1
}

# Unpacks the source package (with Debian's patches) into a fresh work folder
# and prints its path.
fetch_source() {
  local name="$1" version work
  version="$(version_of "$name")"
  work="$cache/work/$name"
  rm -rf "$work" && mkdir -p "$work"
  (cd "$work" && apt-get source -qq --download-only "$name=$version" >/dev/null 2>&1) || {
    echo "apt-get source $name=$version failed: is that version still in Debian $suite?" >&2
    exit 1
  }
  local dsc
  dsc="$(ls "$work"/*.dsc)"
  grep -q "^Version: ${version#*:}$" "$dsc" || grep -q "^Version: $version$" "$dsc" || {
    echo "$dsc is not version $version" >&2
    exit 1
  }
  (cd "$work" && dpkg-source --no-check -x "$dsc" src >/dev/null)
  echo "$work/src"
}

cmake_lib() {
  local src="$1" prefix="$2"
  shift 2
  emcmake cmake -S "$src" -B "$src/_build" -G Ninja "${common[@]}" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$deps_path" -DCMAKE_FIND_ROOT_PATH="$deps_path" "$@" >"$src/_build.log" 2>&1 ||
    { tail -n 30 "$src/_build.log" >&2; exit 1; }
  cmake --build "$src/_build" -j "$jobs" >>"$src/_build.log" 2>&1 || { tail -n 30 "$src/_build.log" >&2; exit 1; }
  cmake --install "$src/_build" >>"$src/_build.log" 2>&1
}

# Compiles C files with emcc, JOBS at a time, into a static library.
compile_archive() {
  local out="$1" objdir="$2" flags="$3" file obj pids=() objs=() pid
  shift 3
  mkdir -p "$objdir" "$(dirname "$out")"
  for file in "$@"; do
    obj="$objdir/$(echo "$file" | md5sum | cut -c1-16).o"
    # shellcheck disable=SC2086
    ccache_emcc -O2 -ffp-contract=off $flags -c "$file" -o "$obj" >>"$objdir.log" 2>&1 &
    pids+=($!)
    objs+=("$obj")
    if [ ${#pids[@]} -ge "$jobs" ]; then
      wait "${pids[0]}" || { tail -n 30 "$objdir.log" >&2; exit 1; }
      pids=("${pids[@]:1}")
    fi
  done
  for pid in "${pids[@]}"; do wait "$pid" || { tail -n 30 "$objdir.log" >&2; exit 1; }; done
  emar rcs "$out" "${objs[@]}"
}
ccache_emcc() {
  if command -v ccache >/dev/null; then ccache emcc "$@"; else emcc "$@"; fi
}

build_zlib() {
  # zlib's own CMake file always builds its shared library and examples: the
  # static library's files are few, so they are compiled here directly.
  local src="$1" prefix="$2" f files=()
  for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil; do
    files+=("$src/$f.c")
  done
  compile_archive "$prefix/lib/libz.a" "$src/_build" "-DZ_HAVE_UNISTD_H" "${files[@]}"
  mkdir -p "$prefix/include"
  cp "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
}

build_libsodium() {
  # The source package has no configure script (it would need autotools):
  # the portable C sources are compiled directly, with the version header
  # made as configure makes it. Randomness comes from the browser's crypto.
  local src="$1" prefix="$2" inc="$1/src/libsodium/include"
  sed -e 's/@VERSION@/1.0.18/' -e 's/@SODIUM_LIBRARY_VERSION_MAJOR@/10/' \
    -e 's/@SODIUM_LIBRARY_VERSION_MINOR@/3/' -e 's/@SODIUM_LIBRARY_MINIMAL_DEF@//' \
    "$inc/sodium/version.h.in" >"$inc/sodium/version.h"
  mapfile -t files < <(find "$src/src/libsodium" -name '*.c' | sort)
  compile_archive "$prefix/lib/libsodium.a" "$src/_build" \
    "-DNATIVE_LITTLE_ENDIAN=1 -DHAVE_MMAP=0 -I$inc -I$inc/sodium" "${files[@]}"
  mkdir -p "$prefix/include"
  cp -r "$inc/sodium.h" "$inc/sodium" "$prefix/include/"
}

build_libpng1.6() {
  cmake_lib "$1" "$2" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_LIBRARY="$(prefix_of zlib)/lib/libz.a" -DZLIB_INCLUDE_DIR="$(prefix_of zlib)/include" \
    -DCMAKE_C_FLAGS="-O2 -ffp-contract=off -Wno-implicit-function-declaration"
}
build_freetype() {
  # The label faces are TrueType: no bzip2 or Brotli fonts, no embedded
  # bitmaps in PNG. zlib is the shared one, not a second copy inside.
  cmake_lib "$1" "$2" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    -DZLIB_LIBRARY="$(prefix_of zlib)/lib/libz.a" -DZLIB_INCLUDE_DIR="$(prefix_of zlib)/include"
}
build_libsdl2() {
  cmake_lib "$1" "$2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
    -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF -DSDL_JOYSTICK=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF \
    -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_HAPTIC=OFF
}
build_libsdl2-image() {
  cmake_lib "$1" "$2" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_BMP=OFF \
    -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
    -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF \
    -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF \
    -DSDL2_DIR="$(prefix_of libsdl2)/lib/cmake/SDL2" \
    -DPNG_LIBRARY="$(prefix_of libpng1.6)/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$(prefix_of libpng1.6)/include" \
    -DZLIB_LIBRARY="$(prefix_of zlib)/lib/libz.a" -DZLIB_INCLUDE_DIR="$(prefix_of zlib)/include"
}
build_libsdl2-ttf() {
  cmake_lib "$1" "$2" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2_DIR="$(prefix_of libsdl2)/lib/cmake/SDL2" \
    -DFREETYPE_LIBRARY="$(prefix_of freetype)/lib/libfreetype.a" \
    -DFREETYPE_INCLUDE_DIRS="$(prefix_of freetype)/include/freetype2"
}
build_libsdl2-mixer() {
  # The sounds are WAV (built in) and the music Ogg Vorbis, which the bundled
  # stb_vorbis decodes.
  cmake_lib "$1" "$2" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_CMD=OFF \
    -DSDL2_DIR="$(prefix_of libsdl2)/lib/cmake/SDL2"
}
build_box2d() {
  cmake_lib "$1" "$2" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
}
deps_path=""
mkdir -p "$cache" "$build_dir"
for entry in "${packages[@]}"; do
  name="${entry%% *}"
  prefix="$(prefix_of "$name")"
  if [ ! -f "$prefix/.stamp" ]; then
    echo "web-deps: building $name $(version_of "$name") for WebAssembly"
    start=$SECONDS
    rm -rf "$prefix"
    src="$(fetch_source "$name")"
    "build_$name" "$src" "$prefix"
    rm -rf "$cache/work/$name"
    # Earlier builds of this library (another version or recipe) go.
    find "$cache" -maxdepth 1 -name "$name-*" ! -path "$prefix" -exec rm -rf {} +
    echo "$(version_of "$name")" >"$prefix/.stamp"
    echo "web-deps: $name built in $((SECONDS - start)) s"
  fi
  deps_path="${deps_path:+$deps_path;}$prefix"
done

# The build folder points at the set in use: one prefix list for CMake.
echo "$deps_path" >"$build_dir/web-deps.txt"

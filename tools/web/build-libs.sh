#!/usr/bin/env bash
# Builds the libraries of the web build from Debian's source packages with Debian's emscripten,
# as static WebAssembly libraries in one prefix, and prints that prefix on standard output.
#
# The prefix is kept in a cache outside the clone, keyed by the emscripten version, the versions of
# the source packages and this recipe, so later builds (and CI on the same machine) skip it:
#   ${XDG_CACHE_HOME:-~/.cache}/bunny-care/web-libs/<key>/   (.complete written last)
#
#   tools/web/build-libs.sh            build what is missing, print the prefix
#   tools/web/build-libs.sh --prefix   print the prefix if it is complete, else fail
#
# Needs (as root once): the packages of WEB_DEPS in the Makefile and a deb-src entry
# (tools/web/ensure-deb-src.sh adds it). JOBS sets the parallel jobs of each build (default: the
# number of cores, at most 6), BUNNY_WEB_CACHE another cache folder; BUNNY_WEB_KEEP_WORK=1 keeps
# the sources and build trees (work-<key>/ beside the prefix; a failed build always keeps them).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/env.sh"

PACKAGES=(libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer zlib libpng1.6 freetype sqlite3 pugixml
  nlohmann-json3)
cores=$(nproc)
JOBS=${JOBS:-$((cores < 6 ? cores : 6))}

say() { echo "web-libs: $*" >&2; }

for tool in emcc emcmake emconfigure emmake emar tclsh dpkg-source flock; do
  command -v "$tool" >/dev/null || { say "$tool is missing: run 'make web-deps' as root"; exit 1; }
done
bash "$here/ensure-deb-src.sh" >&2

# The key: what the libraries are built from and how. (emcc's whole output is read: cut short, it
# fails on the closed pipe.)
emcc_version=$(emcc --version)
emcc_version=${emcc_version%%$'\n'*}
# Package lists older than the archive name versions it no longer has, or lack a package: as
# root they are refreshed once and the build starts again, under the key of what they name then.
refresh_and_restart() {
  if [ "$(id -u)" -eq 0 ] && [ -z "${BUNNY_WEB_REFRESHED:-}" ]; then
    say "$1; refreshing the package lists and starting again"
    apt-get update -qq
    BUNNY_WEB_REFRESHED=1 exec bash "$here/build-libs.sh" "${ARGS[@]}"
  fi
  say "$1 (as root: apt-get update)"
  exit 1
}
ARGS=("$@")
uris=$(apt-get source --print-uris -qq "${PACKAGES[@]}") ||
  refresh_and_restart "apt-get does not know every source package of: ${PACKAGES[*]}"
dscs=$(awk '$2 ~ /\.dsc$/ { sub(/\.dsc$/, "", $2); print $2 }' <<<"$uris")
key_input() {
  echo "$emcc_version"
  echo "$dscs"
  cat "$here/build-libs.sh" "$here/env.sh"
}
emver=$(grep -o '[0-9][0-9.]*' <<<"$emcc_version" | tail -1)
key="emscripten-$emver-$(key_input | sha256sum | cut -c1-16)"
prefix="$BUNNY_WEB_CACHE/$key"

if [ -e "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi
if [ "${1:-}" = --prefix ]; then
  say "no complete library build at $prefix: run tools/web/build-libs.sh (or make web)"
  exit 1
fi

mkdir -p "$BUNNY_WEB_CACHE"
exec 9>"$BUNNY_WEB_CACHE/$key.lock"
flock -n 9 || { say "another build of $key is running; waiting for it"; flock 9; }
if [ -e "$prefix/.complete" ]; then   # another run built it meanwhile
  echo "$prefix"
  exit 0
fi

work="$BUNNY_WEB_CACHE/work-$key"
rm -rf "$prefix" "$work"
mkdir -p "$prefix" "$work/src" "$work/build" "$work/log"
say "building into $prefix ($JOBS jobs per library; logs in $work/log)"
start=$SECONDS

# Sources, extracted by apt-get source (dpkg-source applies Debian's patches).
fetch() {
  local p failed=0
  local -A fetching
  for p in "${PACKAGES[@]}"; do
    (cd "$work/src" && apt-get source -qq "$p" >"$work/log/source-$p.log" 2>&1) &
    fetching[$p]=$!
  done
  for p in "${!fetching[@]}"; do
    if ! wait "${fetching[$p]}"; then
      say "apt-get source $p failed:"
      tail -n 5 "$work/log/source-$p.log" >&2
      failed=1
    fi
  done
  return $failed
}
if ! fetch; then
  rm -rf "$prefix"
  exec 9>&-
  refresh_and_restart "apt-get source failed"
fi
srcdir() { find "$work/src" -maxdepth 1 -type d -name "$1-[0-9]*" -print -quit; }

# A pkg-config file for a library whose build installs none for a static library.
write_pc() {   # NAME VERSION REQUIRES LIBS CFLAGS
  mkdir -p "$prefix/lib/pkgconfig"
  cat >"$prefix/lib/pkgconfig/$1.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $1
Description: $1, static, for the web build
Version: $2
Requires: $3
Libs: -L\${libdir} $4
Cflags: -I\${includedir} $5
PC
}
version_of() { basename "$(srcdir "$1")" | sed -e "s/^$1-//" -e 's/[+~].*//'; }

# Every library: static, optimized, position dependent, found through the prefix.
export EM_PKG_CONFIG_PATH="$prefix/lib/pkgconfig:$prefix/share/pkgconfig"
emcmake_build() {   # NAME SOURCE [CMAKE OPTIONS...]
  local name=$1 src=$2; shift 2
  emcmake cmake -S "$src" -B "$work/build/$name" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@"
  cmake --build "$work/build/$name" -j "$JOBS"
  cmake --install "$work/build/$name"
}

build_sdl2() {
  # The emscripten backends: video and events on the canvas, the opengles2 renderer on WebGL,
  # Web Audio.
  emcmake_build sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_STATIC_PIC=OFF
}
build_zlib() {
  # Debian's trimmed tree has no working CMake build; zlib's own configure has.
  cp -a "$(srcdir zlib)" "$work/build/zlib"
  cd "$work/build/zlib"
  CFLAGS="-O2" emconfigure ./configure --static --prefix="$prefix"
  emmake make -j "$JOBS" libz.a
  emmake make install
}
build_libpng() {
  emcmake_build libpng "$(srcdir libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_ROOT="$prefix"
}
build_freetype() {
  # On our zlib: with its own copy of inflate the final link finds every symbol twice.
  emcmake_build freetype "$(srcdir freetype)" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DZLIB_ROOT="$prefix"
}
build_sdl2_image() {
  # PNG through libpng only.
  local off=() f
  for f in AVIF BMP GIF JPG JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV; do
    off+=("-DSDL2IMAGE_$f=OFF")
  done
  emcmake_build sdl2_image "$(srcdir libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SHARED=OFF "${off[@]}"
  write_pc SDL2_image "$(version_of libsdl2-image)" "sdl2 libpng" -lSDL2_image -I\${includedir}/SDL2
}
build_sdl2_ttf() {
  emcmake_build sdl2_ttf "$(srcdir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_SAMPLES=OFF
  write_pc SDL2_ttf "$(version_of libsdl2-ttf)" "sdl2 freetype2" -lSDL2_ttf -I\${includedir}/SDL2
}
build_sdl2_mixer() {
  # MP3 through the bundled dr_mp3, and WAVE; nothing else the game plays.
  emcmake_build sdl2_mixer "$(srcdir libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_WAVE=ON \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_VORBIS=OFF
  write_pc SDL2_mixer "$(version_of libsdl2-mixer)" sdl2 -lSDL2_mixer -I\${includedir}/SDL2
}
build_sqlite3() {
  # The amalgamation is generated natively (tclsh), then compiled alone: no threads in the page.
  local src version
  src=$(srcdir sqlite3)
  version=$(cat "$src/VERSION")
  mkdir -p "$work/build/sqlite3" && cd "$work/build/sqlite3"
  "$src/configure" --disable-tcl --disable-readline
  make -j "$JOBS" sqlite3.c
  emcc -O2 -DNDEBUG -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c sqlite3.c -o sqlite3.o
  emar rcs libsqlite3.a sqlite3.o
  install -D -m 644 libsqlite3.a "$prefix/lib/libsqlite3.a"
  install -D -m 644 -t "$prefix/include" sqlite3.h sqlite3ext.h
  write_pc sqlite3 "$version" "" "-lsqlite3" ""
}
build_pugixml() {
  # With exceptions, as the game is built.
  emcmake_build pugixml "$(srcdir pugixml)" -DPUGIXML_BUILD_TESTS=OFF -DCMAKE_CXX_FLAGS=-fexceptions
}
build_nlohmann_json() {
  emcmake_build nlohmann_json "$(srcdir nlohmann-json3)" -DJSON_BuildTests=OFF -DJSON_Install=ON
}

# One library in the background, its output in its log; on failure the end of the log.
declare -A pid
run() {
  local name=$1
  (
    set -e
    t=$SECONDS
    if "build_$name" >"$work/log/$name.log" 2>&1; then
      say "$name built in $((SECONDS - t)) s"
    else
      say "$name FAILED; the end of $work/log/$name.log:"
      tail -n 40 "$work/log/$name.log" >&2
      exit 1
    fi
  ) &
  pid[$name]=$!
}
failed=0
need() { local n; for n; do wait "${pid[$n]}" || failed=1; done; [ $failed -eq 0 ]; }
finish_failed() { wait || true; say "library build failed"; exit 1; }

# SDL's configure is the longest step: it starts first, the rest runs beside it.
run sdl2
run zlib
run sqlite3
run pugixml
run nlohmann_json
need zlib || finish_failed
run libpng
run freetype
need sdl2 || finish_failed
run sdl2_mixer
need libpng || finish_failed
run sdl2_image
need freetype || finish_failed
run sdl2_ttf
need sdl2_mixer sdl2_image sdl2_ttf sqlite3 pugixml nlohmann_json || finish_failed

# Every library here is static, so whoever links one needs what it needs privately too:
# pkg-config then gives the whole list without --static.
for pc in "$prefix"/lib/pkgconfig/*.pc "$prefix"/share/pkgconfig/*.pc; do
  [ -e "$pc" ] || continue
  awk '
    /^Requires\.private:/ { sub(/^Requires\.private:/, ""); rp = rp " " $0; next }
    /^Libs\.private:/ { sub(/^Libs\.private:/, ""); lp = lp " " $0; next }
    { line[++n] = $0 }
    END {
      for (i = 1; i <= n; i++) {
        l = line[i]
        if (l ~ /^Requires:/) { l = l (rp != "" ? "," rp : ""); rp = ""; hadr = 1 }
        if (l ~ /^Libs:/) l = l lp
        print l
      }
      if (!hadr && rp != "") print "Requires:" rp
    }' "$pc" >"$pc.tmp" && mv "$pc.tmp" "$pc"
done

{
  echo "$emcc_version"
  echo "$dscs"
} >"$prefix/versions.txt"
touch "$prefix/.complete"
ln -sfn "$key" "$BUNNY_WEB_CACHE/latest"   # for people: the newest complete prefix
[ -n "${BUNNY_WEB_KEEP_WORK:-}" ] || rm -rf "$work"
say "libraries built in $((SECONDS - start)) s: $prefix"
echo "$prefix"

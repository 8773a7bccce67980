# The web build (preset `web`): Debian's emscripten, the libraries that tools/web/build-libs.sh
# built into one prefix, and the asset pack of the native build.
# make web passes the one its tools/web/build-libs.sh prints; by hand, the newest one built.
set(hop_web_default "$ENV{HOP_WEB_PREFIX}")
if(NOT hop_web_default)
  if(DEFINED ENV{XDG_CACHE_HOME})
    set(hop_web_default "$ENV{XDG_CACHE_HOME}/bunny-care/web-libs/latest")
  else()
    set(hop_web_default "$ENV{HOME}/.cache/bunny-care/web-libs/latest")
  endif()
endif()
set(HOP_WEB_PREFIX "${hop_web_default}" CACHE PATH
    "Prefix of the web libraries (tools/web/build-libs.sh builds them and prints it)")
if(NOT EXISTS "${HOP_WEB_PREFIX}/.complete")
  message(FATAL_ERROR "No web libraries at '${HOP_WEB_PREFIX}'. Build them with "
          "tools/web/build-libs.sh (or `make web`) and pass the prefix it prints: "
          "cmake --preset web -DHOP_WEB_PREFIX=<prefix>")
endif()
# Another prefix than at the last configure (a new recipe or new package versions, or `latest`
# moved on): forget every library found in the old one, so nothing links a stale copy.
get_filename_component(hop_web_real "${HOP_WEB_PREFIX}" REALPATH)
if(DEFINED HOP_WEB_PREFIX_USED AND NOT HOP_WEB_PREFIX_USED STREQUAL hop_web_real)
  message(STATUS "Web libraries: ${hop_web_real} (was ${HOP_WEB_PREFIX_USED})")
  get_cmake_property(hop_cached CACHE_VARIABLES)
  foreach(var IN LISTS hop_cached)
    get_property(value CACHE ${var} PROPERTY VALUE)
    string(FIND "${value}" "${HOP_WEB_PREFIX_USED}" at)
    if(var MATCHES "^__pkg_config_checked_" OR (NOT at EQUAL -1 AND NOT var STREQUAL "HOP_WEB_PREFIX"))
      unset(${var} CACHE)
    endif()
  endforeach()
endif()
set(HOP_WEB_PREFIX_USED "${hop_web_real}" CACHE INTERNAL "The web library prefix last configured with")

# What the native build makes for the web build: the asset pack (its generator does not build
# with emscripten) in <native build>/assets.
set(HOP_NATIVE_BUILD_DIR "${CMAKE_SOURCE_DIR}/build" CACHE PATH
    "The native build whose asset pack the web build carries (make web builds it first)")
set(HOP_WEB_ASSET_PACK "${HOP_NATIVE_BUILD_DIR}/assets")
if(NOT EXISTS "${HOP_WEB_ASSET_PACK}/.pack-files")
  message(WARNING "No asset pack in ${HOP_WEB_ASSET_PACK} yet: "
          "cmake --build --preset default --target asset_pack (make web does it)")
endif()

# Libraries, headers, CMake packages and pkg-config files: the prefix, beside emscripten's sysroot.
list(APPEND CMAKE_FIND_ROOT_PATH "${HOP_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${HOP_WEB_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${HOP_WEB_PREFIX}/lib/pkgconfig:${HOP_WEB_PREFIX}/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# emcc's JS optimizer loads acorn from Debian's node modules, at every link.
set(HOP_WEB_NODE_PATH "/usr/share/nodejs" CACHE PATH "Folder of Debian's node modules (node-acorn)")
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=${HOP_WEB_NODE_PATH}")

# The game throws and catches (parsers, the store), so exceptions work everywhere.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# hop_web_link: what every program of the web build links with. Memory grows as the pack's
# pictures load; SDL's audio resumes the Web Audio context on the first touch through these two
# library functions (listed in a file: CMake's quoting does not keep their "$" through the shell).
add_library(hop_web_link INTERFACE)
target_link_options(hop_web_link INTERFACE
  -sALLOW_MEMORY_GROWTH=1
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/library-funcs.txt)

# node: the way the web build's programs run outside a browser (node 20 loads their wasm only
# without its experimental fetch).
find_program(HOP_NODE NAMES node nodejs REQUIRED)
set(HOP_NODE_COMMAND ${HOP_NODE} --no-experimental-fetch)

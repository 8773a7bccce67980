# Sourced by the web build scripts: what Debian's emscripten needs around it.
# Its JS optimizer loads acorn from Debian's node module folder (node-acorn).
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# Debian's system libraries are prebuilt in a read-only cache that emcc may not add to; one it
# lacks would fail the link ("FROZEN_CACHE"), which says what is missing.
# The cache of the libraries built from Debian's sources, one prefix per set of versions.
BUNNY_WEB_CACHE=${BUNNY_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/bunny-care/web-libs}

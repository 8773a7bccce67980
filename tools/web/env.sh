# Sourced by the web build scripts: what Debian's emscripten needs around it.
# Its JS optimizer loads acorn from Debian's node module folder (package node-acorn).
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# Debian's own python runs emcc (not one a version manager may put first on PATH): a little faster.
if [ -x /usr/bin/python3 ]; then export EMSDK_PYTHON=${EMSDK_PYTHON:-/usr/bin/python3}; fi
# emcc's system libraries come prebuilt in Debian's read-only ("frozen") cache; nothing here adds
# to it.
# The cache of the libraries built from Debian's sources, one prefix per set of versions.
BUNNY_WEB_CACHE=${BUNNY_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/bunny-care/web-libs}

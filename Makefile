# Quick start:  make play   (set up, build, start the game)
#               make test   (set up, build, run every test)
#               make web    (set up, build the browser game into build-web/)
PRESET ?= default
BUILD  := $(if $(filter asan,$(PRESET)),build-asan,build)
# The sanitizer build's runs know the one system library leak (tests/lsan.supp), as its tests do.
ifeq ($(PRESET),asan)
export LSAN_OPTIONS := suppressions=$(CURDIR)/tests/lsan.supp
endif
DEPS := build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev \
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libgl1-mesa-dri libegl-mesa0 \
  libsqlite3-dev nlohmann-json3-dev libpugixml-dev libcairo2-dev libpng-dev libmp3lame-dev \
  libgtest-dev libgmock-dev libbenchmark-dev openjdk-17-jdk-headless fonts-dejavu-core xvfb xauth
# The web build: Debian's emscripten, and what building its libraries from Debian's source
# packages takes (dpkg-source, the archives' compressors, tclsh for SQLite's amalgamation).
WEB_DEPS := emscripten node-acorn dpkg-dev xz-utils bzip2 tcl

.PHONY: deps configure build test play play-web fuzz bench bench-web kill monkey fit-sheet clean web-deps web-libs web

deps:
	@bash tools/ensure-deps.sh $(DEPS)

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET)

test: build
	@ctest --preset $(PRESET)

play: build
	@bash tools/play.sh $(BUILD)

# Serves build-web/ (made by `make web`) on 127.0.0.1 and opens it in a browser where there is one.
play-web:
	@test -f build-web/index.html || $(MAKE) --no-print-directory web
	@node tools/web/serve.mjs --root build-web

# The asset pack's fit sheets: the game's pictures of each tool at its target, per character,
# in $(BUILD)/fit-sheet/.
fit-sheet: build
	@cmake --build --preset $(PRESET) --target fit-sheet

bench: build
	@for b in $(BUILD)/bin/bench_*; do echo "== $$b"; $$b; done
	@if [ -f build-web/index.html ] && [ -d tests/web/node_modules ]; then $(MAKE) --no-print-directory bench-web; fi

# The web build in headless chromium: transfer, first frame, frame work per screen, memory
# (3 autoplay runs of WEB_LEVELS, default level 1). Needs `make web` and `npm ci` in tests/web.
bench-web:
	@echo "== bench/web"
	@node bench/web/bench-web.mjs --runs $${WEB_RUNS:-3} --levels $${WEB_LEVELS:-1}

fuzz: deps
	@cmake --preset fuzz >/dev/null && cmake --build --preset fuzz --target fuzzers
	@bash tools/run-fuzzers.sh build-fuzz/bin $${FUZZ_SECONDS:-60}

# Start the game on one store, kill it at a random point, check the store: 1,000 cycles
# (CI runs a few in the test suite).
kill: build
	@BUNNY_KILL_CYCLES=$${KILL_CYCLES:-1000} $(BUILD)/bin/test_soak --gtest_filter='StoreKill.*'

# The seeded monkey through every screen, level and --ads mode: 5,000,000 events (CI runs a
# short one in the test suite). MONKEY_SEED picks another run.
monkey: build
	@BUNNY_MONKEY_EVENTS=$${MONKEY_EVENTS:-5000000} BUNNY_MONKEY_SEED=$${MONKEY_SEED:-20261224} \
	  $(BUILD)/bin/test_monkey --gtest_filter='EveryAdMode/MonkeySoak.*'

# The browser game: the libraries (built once into a cache outside the clone, see
# tools/web/build-libs.sh), the asset pack of the native build (PRESET's), then build-web/.
web-deps: deps
	@bash tools/ensure-deps.sh $(WEB_DEPS)
	@bash tools/web/ensure-deb-src.sh

web-libs: web-deps
	@bash tools/web/build-libs.sh >/dev/null

web: web-libs configure
	@cmake --build --preset $(PRESET) --target web_native
	@prefix=$$(bash tools/web/build-libs.sh --prefix) && cmake --preset web -DHOP_WEB_PREFIX="$$prefix" \
	  -DHOP_NATIVE_BUILD_DIR="$(CURDIR)/$(BUILD)" >/dev/null
	@cmake --build --preset web

clean:
	rm -rf build build-asan build-fuzz build-web

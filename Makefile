# Set-up, build and test on Debian. `make run` builds and runs the demo;
# `make test` builds and runs every test. Each target installs the Debian
# packages it needs (after apt-get update, through sudo when not root).

# Building the libraries, the demo and the examples.
BUILD_PACKAGES := cmake g++ make libsdl2-dev libpng-dev zlib1g-dev \
                  console-setup-linux hershey-fonts-data
# Benchmarks; SDL2_gfx (found through pkg-config) draws the peer figures beside ours.
# The window's figures (bench/host_figures.sh, bench/window_frames.sh) run it under
# Xvfb; the grabber of the latter is an X11 client.
BENCH_PACKAGES := $(BUILD_PACKAGES) libbenchmark-dev pkg-config libsdl2-gfx-dev xvfb xdotool libx11-dev
# The whole suite builds the benchmarks too, and drives the real window under Xvfb;
# the SVG pictures are rasterised by rsvg-convert and checked by xmllint.
TEST_PACKAGES := $(BENCH_PACKAGES) libgtest-dev libxfixes-dev openbox wmctrl \
                 librsvg2-bin libxml2-utils
# libFuzzer comes with clang; the graphics target reads PNGs with the tests' helpers.
FUZZ_PACKAGES := $(BUILD_PACKAGES) clang libclang-rt-dev libgtest-dev
# The browser build and its tests: Debian's Emscripten and chromium (npm comes
# with Node.js, or from Debian where it is missing).
WEB_PACKAGES := $(BUILD_PACKAGES) emscripten chromium

JOBS ?= $(shell nproc)
ARGS ?=
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# Installs the packages of the list $(1) that are missing.
define install_packages
	@missing=$$(for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "installing:" $$missing; \
	  $(SUDO) apt-get update -q && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -q --no-install-recommends $$missing; \
	fi
endef

.PHONY: deps build run test bench soak gallery fuzz web web-deps web-test-deps clean

# Every package any target needs.
deps:
	$(call install_packages,$(sort $(TEST_PACKAGES) $(FUZZ_PACKAGES) $(WEB_PACKAGES)))

build:
	$(call install_packages,$(BUILD_PACKAGES))
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTORTEL_BUILD_TESTS=OFF -DTORTEL_BUILD_BENCH=OFF
	cmake --build build -j $(JOBS)

# The test card goes to build/testcard-shots/final.png. Without a display (the
# window exits with code 3) the demo runs headless, answering every prompt.
run: build
	./build/testcard --headless --shots build/testcard-shots
	@./build/tortdemo $(ARGS); rc=$$?; \
	if [ $$rc -eq 3 ]; then \
	  echo "running the demo headless instead, answering every prompt; shots in build/shots/"; \
	  rm -rf build/shots; \
	  ./build/tortdemo --headless --shots build/shots --keys "$$(printf 'O%.0s' $$(seq 400))" $(ARGS); \
	else exit $$rc; fi

# The browser tests need the page (make web), chromium and puppeteer-core; they
# skip, saying so, only when those cannot be installed.
test:
	$(call install_packages,$(TEST_PACKAGES))
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORTEL_SANITIZE=ON
	cmake --build build-test -j $(JOBS)
	@if $(MAKE) --no-print-directory web-test-deps; then $(MAKE) --no-print-directory web; \
	else echo "web: Emscripten, chromium or puppeteer-core cannot be installed: the browser tests will skip"; fi
	cd build-test && ctest --output-on-failure -j $(JOBS)

bench:
	$(call install_packages,$(BENCH_PACKAGES))
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTORTEL_BUILD_TESTS=OFF -DTORTEL_BUILD_BENCH=ON
	cmake --build build -j $(JOBS) --target tortel_bench keys tortdemo atelier window_frames
	./build/bench/tortel_bench
	bench/host_figures.sh build
	bench/window_frames.sh build
	bench/demo_figures.sh build
	bench/atelier_figures.sh build
	@if $(MAKE) --no-print-directory web-test-deps; then $(MAKE) --no-print-directory web && \
	  cmake --build build -j $(JOBS) --target testcard && node bench/web_page.mjs build-web build; \
	else echo "web: Emscripten, chromium or puppeteer-core cannot be installed: no figures of the page"; fi

# A thousand generated key scripts through the whole demo, in Release;
# SOAK_RUNS=1000 by default. Prints how many passed.
SOAK_RUNS ?= 1000
soak:
	$(call install_packages,$(TEST_PACKAGES))
	cmake -S . -B build-soak -DCMAKE_BUILD_TYPE=Release -DTORTEL_BUILD_BENCH=OFF
	cmake --build build-soak -j $(JOBS) --target soak tortdemo
	./build-soak/tests/demo/soak ./build-soak/tortdemo $(SOAK_RUNS)

# The README's pictures of the chapters, taken headless into docs/images/.
gallery: build
	docs/gallery.sh build

# Every libFuzzer target for FUZZ_SECONDS each, FUZZ_JOBS at a time, on corpus
# folders kept between runs in fuzz-corpus/ (findings in fuzz-findings/); an
# input slower than FUZZ_TIMEOUT seconds is a finding. Prints executions and
# findings per target and fails when something was found.
FUZZ_SECONDS ?= 120
FUZZ_JOBS ?= 4
FUZZ_TIMEOUT ?= 10
FUZZ_TARGETS := fuzz_graph fuzz_turtle fuzz_parsers fuzz_wav fuzz_logo
fuzz:
	$(call install_packages,$(FUZZ_PACKAGES))
	CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORTEL_FUZZ=ON \
	  -DTORTEL_BUILD_TESTS=OFF -DTORTEL_BUILD_BENCH=OFF -DTORTEL_BUILD_DEMO=OFF
	cmake --build build-fuzz -j $(JOBS) --target $(FUZZ_TARGETS)
	tests/fuzz/run_fuzzers.sh build-fuzz fuzz-corpus fuzz-findings $(FUZZ_SECONDS) $(FUZZ_JOBS) $(FUZZ_TIMEOUT) \
	  $(FUZZ_TARGETS)

# The browser build: build-web/tortdemo.html (and a page per example), each one
# self-contained HTML file. Debian's Emscripten finds its JavaScript modules
# (node-acorn, ...) in Debian's Node.js module folder, whichever Node.js runs it.
# The font converter runs at build time, so it is built natively first.
EMSCRIPTEN_ENV := NODE_PATH=/usr/share/nodejs
web: web-deps
	cmake -S . -B build-web/fontconv -DCMAKE_BUILD_TYPE=Release -DTORTEL_BUILD_TESTS=OFF \
	  -DTORTEL_BUILD_BENCH=OFF -DTORTEL_BUILD_DEMO=OFF
	cmake --build build-web/fontconv -j $(JOBS) --target tortel_fontconv
	$(EMSCRIPTEN_ENV) emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DTORTEL_BUILD_TESTS=OFF \
	  -DTORTEL_BUILD_BENCH=OFF -DTORTEL_FONTCONV=$(CURDIR)/build-web/fontconv/platform/tortel_fontconv
	$(EMSCRIPTEN_ENV) cmake --build build-web -j $(JOBS)
	@echo "the pages: build-web/tortdemo.html, build-web/atelier.html"

web-deps:
	$(call install_packages,$(WEB_PACKAGES))

# puppeteer-core (no browser of its own: it drives Debian's chromium) and pngjs,
# from the lock file, into tests/web/node_modules.
web-test-deps: web-deps tests/web/node_modules/.package-lock.json
tests/web/node_modules/.package-lock.json: tests/web/package.json tests/web/package-lock.json
	@command -v npm >/dev/null || { $(SUDO) apt-get update -q && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -q --no-install-recommends npm; }
	cd tests/web && npm ci --no-audit --no-fund

clean:
	rm -rf build build-test build-fuzz build-soak build-web tests/web/node_modules

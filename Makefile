# Set-up, build and test on Debian. `make run` builds and runs the demo;
# `make test` builds and runs every test.
PACKAGES := cmake g++ make pkg-config libsdl2-dev libpng-dev zlib1g-dev libgtest-dev libgmock-dev \
            libbenchmark-dev console-setup-linux hershey-fonts-data libsdl2-gfx-dev \
            libx11-dev xvfb xauth xdotool openbox wmctrl clang libclang-rt-dev
JOBS ?= $(shell nproc)
ARGS ?=
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: deps build run test bench fuzz clean web web-deps web-test-deps

deps:
	@missing=$$(for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "installing:" $$missing; \
	  $(SUDO) apt-get update -q && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -q --no-install-recommends $$missing; \
	fi

build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTORTEL_BUILD_TESTS=OFF
	cmake --build build -j $(JOBS)

# Without a display (the window exits with code 3) the demo runs headless,
# answering every prompt.
run: build
	./build/testcard --headless --shots build/testcard
	@./build/tortdemo $(ARGS); rc=$$?; \
	if [ $$rc -eq 3 ]; then \
	  echo "running the demo headless instead, answering every prompt; shots in build/shots/"; \
	  rm -rf build/shots; \
	  ./build/tortdemo --headless --shots build/shots --keys "$$(printf 'O%.0s' $$(seq 400))" $(ARGS); \
	else exit $$rc; fi

# The browser tests need the page (make web), chromium and puppeteer-core; they
# skip, saying so, only when those cannot be installed.
test: deps
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORTEL_SANITIZE=ON
	cmake --build build-test -j $(JOBS)
	@if $(MAKE) --no-print-directory web-test-deps; then $(MAKE) --no-print-directory web; \
	else echo "web: Emscripten, chromium or puppeteer-core cannot be installed: the browser tests will skip"; fi
	cd build-test && ctest --output-on-failure -j $(JOBS)

# Then the web page's figures (bench/web_page.mjs), unless its packages cannot be installed.
bench: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTORTEL_BUILD_TESTS=OFF
	cmake --build build -j $(JOBS) --target tortel_bench
	./build/bench/tortel_bench
	@if $(MAKE) --no-print-directory web-test-deps; then $(MAKE) --no-print-directory web && \
	  cmake --build build -j $(JOBS) --target tortdemo testcard && node bench/web_page.mjs build-web build; \
	else echo "web: Emscripten, chromium or puppeteer-core cannot be installed: no figures of the page"; fi

# Random call sequences against the graphics service; FUZZ_SECONDS=120 by default.
FUZZ_SECONDS ?= 120
fuzz: deps
	CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORTEL_FUZZ=ON \
	  -DTORTEL_BUILD_TESTS=OFF -DTORTEL_BUILD_BENCH=OFF -DTORTEL_BUILD_DEMO=OFF
	cmake --build build-fuzz -j $(JOBS) --target fuzz_graph
	./build-fuzz/tests/fuzz/fuzz_graph -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1

# The browser build: build-web/tortdemo.html (and a page per example), each one
# self-contained HTML file. Debian's Emscripten finds its JavaScript modules
# (node-acorn, ...) in Debian's Node.js module folder, whichever Node.js runs it.
# The font converter runs at build time, so it is built natively first.
WEB_PACKAGES := emscripten chromium
EMSCRIPTEN_ENV := NODE_PATH=/usr/share/nodejs
web: deps web-deps
	cmake -S . -B build-web/fontconv -DCMAKE_BUILD_TYPE=Release -DTORTEL_BUILD_TESTS=OFF \
	  -DTORTEL_BUILD_BENCH=OFF -DTORTEL_BUILD_DEMO=OFF
	cmake --build build-web/fontconv -j $(JOBS) --target tortel_fontconv
	$(EMSCRIPTEN_ENV) emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DTORTEL_BUILD_TESTS=OFF \
	  -DTORTEL_BUILD_BENCH=OFF -DTORTEL_FONTCONV=$(CURDIR)/build-web/fontconv/platform/tortel_fontconv
	$(EMSCRIPTEN_ENV) cmake --build build-web -j $(JOBS)
	@echo "the page: build-web/tortdemo.html"

web-deps:
	@missing=$$(for p in $(WEB_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "installing:" $$missing; \
	  $(SUDO) apt-get update -q && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -q --no-install-recommends $$missing; \
	fi

# puppeteer-core (no browser of its own: it drives Debian's chromium) and pngjs,
# from the lock file, into tests/web/node_modules.
web-test-deps: web-deps tests/web/node_modules/.package-lock.json
tests/web/node_modules/.package-lock.json: tests/web/package.json tests/web/package-lock.json
	@command -v npm >/dev/null || { $(SUDO) apt-get update -q && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -q --no-install-recommends npm; }
	cd tests/web && npm ci --no-audit --no-fund

clean:
	rm -rf build build-test build-fuzz build-web tests/web/node_modules

# Set-up, build and test on Debian. `make run` builds and runs the demo;
# `make test` builds and runs every test.
PACKAGES := cmake g++ make pkg-config libsdl2-dev libpng-dev zlib1g-dev libgtest-dev libgmock-dev \
            libbenchmark-dev console-setup-linux hershey-fonts-data libsdl2-gfx-dev \
            libx11-dev xvfb xauth xdotool openbox wmctrl clang libclang-rt-dev
JOBS ?= $(shell nproc)
ARGS ?=
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: deps build run test bench fuzz clean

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

test: deps
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORTEL_SANITIZE=ON
	cmake --build build-test -j $(JOBS)
	cd build-test && ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTORTEL_BUILD_TESTS=OFF
	cmake --build build -j $(JOBS) --target tortel_bench
	./build/bench/tortel_bench

# Every libFuzzer target for FUZZ_SECONDS each, FUZZ_JOBS at a time, on corpus
# folders kept between runs in fuzz-corpus/ (findings in fuzz-findings/); an
# input slower than FUZZ_TIMEOUT seconds is a finding. Prints executions and
# findings per target and fails when something was found.
FUZZ_SECONDS ?= 120
FUZZ_JOBS ?= 4
FUZZ_TIMEOUT ?= 10
FUZZ_TARGETS := fuzz_graph fuzz_turtle fuzz_parsers fuzz_wav
fuzz: deps
	CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORTEL_FUZZ=ON \
	  -DTORTEL_BUILD_TESTS=OFF -DTORTEL_BUILD_BENCH=OFF -DTORTEL_BUILD_DEMO=OFF
	cmake --build build-fuzz -j $(JOBS) --target $(FUZZ_TARGETS)
	tests/fuzz/run_fuzzers.sh build-fuzz fuzz-corpus fuzz-findings $(FUZZ_SECONDS) $(FUZZ_JOBS) $(FUZZ_TIMEOUT) \
	  $(FUZZ_TARGETS)

clean:
	rm -rf build build-test build-fuzz

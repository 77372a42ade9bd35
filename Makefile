# The two commands of the README: `make run` and `make test`.
#   make run      install what building needs, build, start the viewer
#   make test     install what the tests need, build, run every test: the suite, the same
#                 suite built with AddressSanitizer and UndefinedBehaviorSanitizer, and a
#                 fuzzing smoke run
# Further: make web (the viewer for the browser in build-web/), make test-web (its tests),
# make package (the .deb), make package-check (the .deb on a clean system of the
# release this machine runs),
# make fuzz (FUZZ_SECONDS per target), make bench, make install (PREFIX; installs no
# packages, builds without the tests).
# Each installs its group of scripts/install-deps.sh first: run build, package package,
# everything else test. BUILD_TESTING follows the target: off for run, package and
# install, so these need neither GoogleTest, Google Benchmark nor Qt Test.
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
WEB_BUILD ?= build-web
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 300
SMOKE_SECONDS ?= 60
PREFIX ?= /usr/local
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
ifeq ($(CI),true)
CMAKE_FLAGS += -DQM_WERROR=ON
endif
# LeakSanitizer's suppressions for third-party libraries; an absolute path, as the tests
# start in folders of their own.
LSAN_SUPPRESSIONS := $(CURDIR)/tests/lsan-suppressions.txt

# The group of scripts/install-deps.sh a target needs, and whether it builds the tests.
DEPS = test
TESTING = ON
run: DEPS = build
run: TESTING = OFF
package: DEPS = package
package: TESTING = OFF
package-check: DEPS = package
package-check: TESTING = OFF
install: DEPS =
install: TESTING = OFF
web: DEPS = web
test-web: DEPS = test

.PHONY: run test deps configure build test-suite test-sanitize test-web web fuzz fuzz-smoke fuzz-build bench package package-check install clean

deps:
	@if [ -n "$(DEPS)" ]; then bash scripts/install-deps.sh $(DEPS); fi

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DBUILD_TESTING=$(TESTING)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/quillmoor-replay

test: test-suite test-web test-sanitize fuzz-smoke

# The browser's build: build-web/quillmoor-replay.html (the page) and
# build-web/quillmoor-dump.js (the dump tool for node), from the same CMake project through
# emcmake. Debian's node-acorn is found through NODE_PATH by any node on PATH.
web: deps
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DQM_BUILD_WEB=ON \
	  -DQM_BUILD_UI=OFF -DQM_HARDENING=OFF -DBUILD_TESTING=OFF
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS)

# The web build's tests: registered in the suite's ctest as web.* once build-web holds the
# page and the dump tool.
test-web: web
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DBUILD_TESTING=ON -DQM_WEB_BUILD_DIR=$(CURDIR)/$(WEB_BUILD)
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -R '^web\.'

# The web build's tests (web.*) run in test-web, after the web build.
test-suite: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -E '^web\.'


test-sanitize: deps
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_FLAGS) -DQM_SANITIZE=ON -DQM_BUILD_BENCH=OFF -DBUILD_TESTING=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	LSAN_OPTIONS=suppressions=$(LSAN_SUPPRESSIONS):print_suppressions=0 \
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

fuzz-build: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DQM_FUZZ=ON -DQM_SANITIZE=ON -DQM_BUILD_UI=OFF -DQM_BUILD_BENCH=OFF -DBUILD_TESTING=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_replay fuzz_cell_name fuzz_summary fuzz_report_page

fuzz: fuzz-build
	LSAN_OPTIONS=suppressions=$(LSAN_SUPPRESSIONS):print_suppressions=0 bash scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Runs only when clang is there; any finding fails the run.
fuzz-smoke:
	@if command -v clang++ >/dev/null 2>&1; then \
	  $(MAKE) --no-print-directory fuzz-build && \
	  LSAN_OPTIONS=suppressions=$(LSAN_SUPPRESSIONS):print_suppressions=0 bash scripts/fuzz.sh $(FUZZ_BUILD) $(SMOKE_SECONDS); \
	else echo "fuzz-smoke: clang++ not found, skipped"; fi

# The window's benchmarks get a private runtime folder of their own, removed afterwards;
# without one Qt makes runtime-<user> in the temporary folder and leaves it there.
bench: build
	$(BUILD)/bin/core_bench
	$(BUILD)/bin/dump_bench
	$(BUILD)/bin/report_bench
	runtime=$$(mktemp -d) && trap 'rm -rf "$$runtime"' EXIT && \
	  QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$$runtime $(BUILD)/bin/map_view_bench && \
	  QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$$runtime $(BUILD)/bin/navigation_bench
	@if [ -f $(WEB_BUILD)/quillmoor-replay.html ]; then \
	  /usr/bin/python3 bench/web_page_bench.py $(WEB_BUILD)/quillmoor-replay.html $(BUILD)/bin/write_generated_replay; \
	else echo "web_page_bench: no $(WEB_BUILD)/quillmoor-replay.html (make web), skipped"; fi

# build/quillmoor-replay_<version>_<arch>.deb
package: build
	cmake --build $(BUILD) --target package

# The package installed, used and purged in a minimal system of this machine's release,
# built in a temporary folder; the screenshot of the viewer there lands beside the .deb (the newest one).
package-check: package
	bash scripts/package-check.sh "$$(ls -t $(BUILD)/quillmoor-replay_*.deb | head -n 1)"

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)

# The two commands of the README: `make demo` and `make test`. Everything else is a helper of those.
BUILD      ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
JOBS       ?= $(shell nproc)
CTEST_ARGS ?=
# ON turns compiler warnings into errors in the test and AddressSanitizer trees (CI sets it).
WERROR     ?= OFF

export QT_QPA_PLATFORM ?= offscreen

.PHONY: all deps build demo test test-asan test-tsan fuzz bench clean package soak

all: build

deps:
	@bash scripts/install-deps.sh

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHEARTHLY_WERROR=$(WERROR)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# The panel on the bundled demo house against the controller simulator on 127.0.0.1; also under xvfb-run.
# The tests' offscreen default is dropped here: the demo is meant to be seen.
demo: build
	$(if $(filter file,$(origin QT_QPA_PLATFORM)),env -u QT_QPA_PLATFORM) bash scripts/demo.sh $(BUILD)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

# AddressSanitizer + UndefinedBehaviorSanitizer over the same tests, in a build tree of their own.
test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DHEARTHLY_SANITIZE=address,undefined -DHEARTHLY_WERROR=$(WERROR)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
		LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

# ThreadSanitizer over the tests that run the controller link thread and the stream player's workers (labels link
# and tsan); only what they need is built. A labelled test missing here fails the run ("Could not find executable").
TSAN_TARGETS = tst_modbusframe tst_modbusreplyassembler tst_basetcpmodbus tst_controlerdata tst_linksimulator \
	tst_simcontroller tst_naudioplayer tst_logwriter tst_mainwindow tst_roomform tst_ffplayer hearthly-sim
test-tsan: deps
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DHEARTHLY_SANITIZE=thread
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target $(TSAN_TARGETS)
	cd $(TSAN_BUILD) && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
		ctest --output-on-failure -j $(JOBS) -L 'link|tsan' $(CTEST_ARGS)

# Every benchmark once, each printing its figures against the baseline it measures in the same run.
BENCH_DIR = $(BUILD)/bench
bench: build
	$(BENCH_DIR)/bench_project
	$(BENCH_DIR)/bench_unzip
	$(BENCH_DIR)/bench_toolkit
	$(BENCH_DIR)/bench_controls
	$(BENCH_DIR)/bench_weather
	$(BENCH_DIR)/bench_link ticktime
	$(BENCH_DIR)/bench_link cpu
	$(BENCH_DIR)/bench_link memory
	$(BENCH_DIR)/bench_link stall
	$(BENCH_DIR)/bench_roomform tick
	$(BENCH_DIR)/bench_roomform open
	$(BENCH_DIR)/bench_roomform paint
	$(BENCH_DIR)/bench_screens alerts
	$(BENCH_DIR)/bench_screens save
	$(BENCH_DIR)/bench_panel startup
	$(BENCH_DIR)/bench_panel idle
	$(BENCH_DIR)/bench_media cpu
	$(BENCH_DIR)/bench_media latency
	$(BENCH_DIR)/bench_media memory
	$(BENCH_DIR)/bench_media stop

# Every fuzz target for FUZZ_SECONDS (default 60) each; prints executions and findings per target.
FUZZ_SECONDS ?= 60
fuzz: deps
	FUZZ_SECONDS=$(FUZZ_SECONDS) bash scripts/fuzz.sh

# The Debian package, in the build tree: hearthly_<version>_<arch>.deb.
package: build
	cmake --build $(BUILD) --target package
	@ls -l $(BUILD)/hearthly_*.deb

# The panel on the demo house against hearthly-sim for SOAK_MINUTES, with its figures and a plot in SOAK_OUT.
SOAK_MINUTES ?= 60
SOAK_OUT ?= $(BUILD)/soak
soak: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target hearthly hearthly-sim
	/usr/bin/python3 scripts/soak.py --build $(BUILD) --minutes $(SOAK_MINUTES) --out $(SOAK_OUT)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) build-fuzz fuzz-out

# make: build everything; make run: install what playing needs, build the game alone, play;
# make test: install what testing adds too, build everything, run every test; make deb: the
# Debian package. make test-sanitize, test-valgrind and fuzz: the proofs under stress (README).
BUILD ?= build
CMAKE_FLAGS ?=
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
WINDOWS_TEST_BUILD ?= build-windows
FUZZ_SECONDS ?= 60
VALGRIND_STRESS_STEPS ?= 2000

.PHONY: all build deps play-deps run test deb clean test-sanitize test-valgrind fuzz test-windows

# The game alone needs neither GoogleTest nor Google Benchmark; every other build has both, so a
# build folder that `make run` configured gets its tests back at the next `make` or `make test`.
GAME_ONLY = -DPYATNASHKI_TESTS=OFF -DPYATNASHKI_BENCHMARKS=OFF
EVERYTHING = -DPYATNASHKI_TESTS=ON -DPYATNASHKI_BENCHMARKS=ON

all: build

build:
	cmake -S . -B $(BUILD) -G Ninja $(EVERYTHING) $(CMAKE_FLAGS)
	cmake --build $(BUILD)

play-deps:
	scripts/install-deps.sh play

deps:
	scripts/install-deps.sh test

run: play-deps
	cmake -S . -B $(BUILD) -G Ninja $(GAME_ONLY) $(CMAKE_FLAGS)
	cmake --build $(BUILD) --target pyatnashki
	$(BUILD)/program/pyatnashki

test: deps
	$(MAKE) build
	ctest --test-dir $(BUILD) --output-on-failure -j2

# The test suites cross-built for Windows with mingw-w64 and run under wine (README, "Windows"), and
# the Linux game that the main window under wine is compared with.
test-windows:
	scripts/install-deps.sh windows
	scripts/install-deps.sh play
	scripts/test-windows.sh $(WINDOWS_TEST_BUILD)

# The Windows program, its zip and its installer in build-windows/dist/ (README, "Windows").
WINDOWS_BUILD ?= build-windows
.PHONY: windows
windows:
	scripts/install-deps.sh windows
	cmake -S . -B $(WINDOWS_BUILD) -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
	cmake --build $(WINDOWS_BUILD) --target pyatnashki windows_dist

# pyatnashki_<version>_<arch>.deb (and its debug symbols) in the folder above this one, where
# dpkg-buildpackage always puts them.
deb:
	scripts/install-deps.sh deb
	dpkg-buildpackage -us -uc -b

# Every test, built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DPYATNASHKI_SANITIZE=address,undefined -DPYATNASHKI_BENCHMARKS=OFF
	cmake --build $(SANITIZE_BUILD)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j2

# A whole game, a stretch of random play, and the Wayland backend against the tests' own
# compositor, under memcheck: no invalid access, no leak.
VALGRIND = valgrind --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite,indirect \
	--track-origins=yes --quiet
test-valgrind: deps
	$(MAKE) build
	$(VALGRIND) $(BUILD)/tests/test_stress --gtest_filter='WholeGame.*'
	PYATNASHKI_STRESS_SEED=20261216 PYATNASHKI_STRESS_STEPS=$(VALGRIND_STRESS_STEPS) \
		$(VALGRIND) $(BUILD)/tests/test_stress --gtest_filter='RandomPlay.*'
	if [ -x $(BUILD)/tests/e2e/wayland/test_wayland ]; then $(VALGRIND) $(BUILD)/tests/e2e/wayland/test_wayland; fi

# The record load and the settings reader under libFuzzer for FUZZ_SECONDS each, from the committed
# seeds; what they find is kept in $(FUZZ_BUILD)/corpus and $(FUZZ_BUILD)/settings-corpus.
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
		-DPYATNASHKI_FUZZ=ON -DPYATNASHKI_SANITIZE=address,undefined -DPYATNASHKI_BENCHMARKS=OFF -DPYATNASHKI_X11=OFF
	cmake --build $(FUZZ_BUILD) --target fuzz_records_load fuzz_settings
	mkdir -p $(FUZZ_BUILD)/corpus $(FUZZ_BUILD)/settings-corpus
	$(FUZZ_BUILD)/tests/fuzz/fuzz_records_load -max_total_time=$(FUZZ_SECONDS) -max_len=1024 -len_control=0 -timeout=10 \
		-print_final_stats=1 $(FUZZ_BUILD)/corpus tests/fuzz/corpus
	$(FUZZ_BUILD)/tests/fuzz/fuzz_settings -max_total_time=$(FUZZ_SECONDS) -max_len=200000 -timeout=10 \
		-print_final_stats=1 $(FUZZ_BUILD)/settings-corpus tests/fuzz/settings-corpus

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) $(WINDOWS_TEST_BUILD)

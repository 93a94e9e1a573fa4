# make: build; make run: install what is missing, build, play; make test: the same, then every test.
BUILD ?= build
CMAKE_FLAGS ?=

.PHONY: all build deps run test clean

all: build

build:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)
	cmake --build $(BUILD)

deps:
	scripts/install-deps.sh

run: deps
	$(MAKE) build
	$(BUILD)/game/pyatnashki

test: deps
	$(MAKE) build
	ctest --test-dir $(BUILD) --output-on-failure -j2

clean:
	rm -rf $(BUILD)

# make demo   installs what is missing, builds every module and calls each
#             function from GNU Octave on its examples.
# make check  builds and runs the whole test suite, then runs it once more
#             built with the address and undefined-behaviour sanitizers.
BUILD ?= build
JOBS  ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: deps build demo check test sanitize clean

deps:
	./scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j$(JOBS)

demo: build
	octave-cli --no-gui --norc --quiet --path $(BUILD)/octave demo/demo.m

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

sanitize: deps
	cmake -S . -B $(BUILD)/sanitize $(CMAKE_FLAGS) -DSANITIZE=ON
	cmake --build $(BUILD)/sanitize -j$(JOBS)
	cd $(BUILD)/sanitize && ctest --output-on-failure -j$(JOBS)

check: sanitize test

clean:
	rm -rf $(BUILD)

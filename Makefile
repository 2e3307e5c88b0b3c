# The two commands of the README: `make run` and `make test`. `make bench` prints the benchmark figures.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: deps build run test bench clean

deps:
	bash tools/install-deps.sh

build: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	bash tools/run.sh $(BUILD_DIR)

test: build
	bash tools/run-tests.sh $(BUILD_DIR)

bench: build
	bash tools/run-bench.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)

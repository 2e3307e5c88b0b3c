# The two commands of the README: `make run` and `make test`. `make bench` prints the benchmark figures.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: deps build run test bench clean

deps:
	bash tools/install-deps.sh

define configure_build
	cmake -S . -B $(BUILD_DIR) -G Ninja
	cmake --build $(BUILD_DIR) -j $(JOBS)
endef

build: deps
	$(configure_build)

run: build
	bash tools/run.sh $(BUILD_DIR)

# The format check comes first: it takes a second, the build minutes.
test: deps
	bash tools/check-format.sh
	$(configure_build)
	bash tools/run-tests.sh $(BUILD_DIR)

bench: build
	bash tools/run-bench.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)

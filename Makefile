# The two commands of the README: `make run` and `make test`. `make bench` prints the benchmark figures.
# JOBS sets the number of parallel build jobs (default: every core), e.g. `make run JOBS=4`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
# What `make run` needs: the three programs and the libraries they link, no test and no benchmark.
PROGRAMS = LumascripStudio LumascripEngine JogLinkSetup

.PHONY: deps build programs run test bench clean

deps:
	bash tools/install-deps.sh

define configure
	cmake -S . -B $(BUILD_DIR) -G Ninja
endef

build: deps
	$(configure)
	cmake --build $(BUILD_DIR) -j $(JOBS)

programs: deps
	$(configure)
	cmake --build $(BUILD_DIR) -j $(JOBS) --target $(PROGRAMS)

# The display is checked before anything is installed or built: without one the studio could not start.
run:
	bash tools/run.sh --check-display
	$(MAKE) programs
	bash tools/run.sh $(BUILD_DIR)

# The format check comes first: it takes a second, the build minutes. The build includes the header check.
test: deps
	bash tools/check-format.sh
	$(configure)
	cmake --build $(BUILD_DIR) -j $(JOBS) --target all baslik_denetimi
	bash tools/run-tests.sh $(BUILD_DIR)

bench: build
	bash tools/run-bench.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)

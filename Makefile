BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test bench fuzz clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# make run FILE=<path> opens that file at start (a .Wks file opens in the workspace stand-in).
run: build
	@bash scripts/run.sh $(BUILD) $(FILE)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300
	@$(MAKE) --no-print-directory fuzz

# Every benchmark in bench/, built and run one after the other; each prints its ratios and goals.
bench: configure
	@cmake --build $(BUILD) -j $(JOBS) --target bench

# libFuzzer targets, built with clang under the sanitizers, each run for a short bounded time.
fuzz: deps
	@bash scripts/fuzz.sh $(BUILD)-fuzz

clean:
	rm -rf $(BUILD) $(BUILD)-fuzz

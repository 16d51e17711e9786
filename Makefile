# The project's two commands: `make run` and `make test`.
# Build folders live under build/ and are never committed.

JOBS        ?= $(shell nproc)
GENERATOR   := -G Ninja
DEBUG_DIR   := build/asan
RUN_DIR     := build/release
BENCH_DIR   := build/bench
FUZZ_DIR    := build/fuzz
TSAN_DIR    := build/tsan
FUZZ_SECONDS ?= 60
PROGRAM     := $(RUN_DIR)/bin/vastmark-tolvane-2

.PHONY: all deps run build test tsan bench fuzz clean

all: build

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(RUN_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVT2_TESTS=OFF
	cmake --build $(RUN_DIR) -j $(JOBS)

run: build
	@if [ -x "$(PROGRAM)" ]; then \
	  cd "$(RUN_DIR)/bin" && exec ./vastmark-tolvane-2; \
	else \
	  echo "$(PROGRAM) was not built."; exit 1; \
	fi

test: deps
	@# Includes must not cross a layer upward (cmake/layers.txt); cheap, so first.
	@bash scripts/check-layers.sh
	cmake -S . -B $(DEBUG_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DVT2_SANITIZE=ON
	cmake --build $(DEBUG_DIR) -j $(JOBS)
	@# A short run of every fuzz target keeps them building and lets CI see them;
	@# ctest goes last so that its summary closes the output.
	@if [ -d fuzz ]; then $(MAKE) --no-print-directory fuzz FUZZ_SECONDS=3; fi
	@$(MAKE) --no-print-directory tsan TSAN_DATA="$(CURDIR)/$(DEBUG_DIR)/bin/GXII Data Files"
	cd $(DEBUG_DIR) && ctest -j $(JOBS) --output-on-failure --timeout 300

# The tests labelled "tsan" (threads, sockets, lobby) under ThreadSanitizer:
# only those programs and what they link are built. TSAN_DATA names an
# assembled data folder to copy (make test passes build/asan's) instead of
# building and running the data tools once more.
TSAN_DATA ?=
tsan: deps
	cmake -S . -B $(TSAN_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DVT2_TSAN=ON -DVT2_DATA_FROM="$(TSAN_DATA)"
	cmake --build $(TSAN_DIR) -j $(JOBS) --target tsan_tests
	cd $(TSAN_DIR) && TSAN_OPTIONS=halt_on_error=1 ctest -L tsan -j $(JOBS) --output-on-failure --timeout 300

bench: deps
	cmake -S . -B $(BENCH_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DVT2_TESTS=OFF -DVT2_BENCH=ON
	cmake --build $(BENCH_DIR) -j $(JOBS)
	@for b in $(BENCH_DIR)/bin/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVT2_TESTS=OFF -DVT2_FUZZ=ON
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzzers
	@bash scripts/run-fuzz.sh $(FUZZ_DIR)/bin $(FUZZ_SECONDS)

clean:
	rm -rf build

# The project's two commands: `make run` and `make test`.
# Build folders live under build/ and are never committed.

JOBS        ?= $(shell nproc)
GENERATOR   := -G Ninja
DEBUG_DIR   := build/asan
RUN_DIR     := build/release
BENCH_DIR   := build/bench
TSAN_DIR    := build/tsan
SOAK_DIR    := build/soak
FUZZ_SECONDS ?= 60
PROGRAM     := $(RUN_DIR)/bin/vastmark-tolvane-2

# The sanitizer tree: clang, Debug, AddressSanitizer + UndefinedBehaviorSanitizer,
# with the fuzz targets beside the tests, so the libraries compile once for
# both. Line tables are all the debug information the sanitizers' reports
# need; they compile several times faster than full debug information.
# The test programs are compiled without their precompiled header, which
# names this tree's absolute paths: so the compiler cache serves a fresh
# clone's test files as well as the libraries' (CMakeLists.txt, VT2_TEST_PCH).
# A tree that an older make test configured with gcc is made anew.
DEBUG_CONFIGURE := if [ -f $(DEBUG_DIR)/CMakeCache.txt ] && \
    ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang' $(DEBUG_DIR)/CMakeCache.txt; then rm -rf $(DEBUG_DIR); fi; \
  cmake -S . -B $(DEBUG_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS_DEBUG=-gline-tables-only -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only \
  -DVT2_SANITIZE=ON -DVT2_FUZZ=ON -DVT2_POS_EDITOR=ON -DVT2_TEST_PCH=OFF

.PHONY: all deps run build test tsan bench soak fuzz clean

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
	$(DEBUG_CONFIGURE)
	cmake --build $(DEBUG_DIR) -j $(JOBS)
	@# A short run of every fuzz target keeps them working and lets CI see them:
	@# each replays its whole seed corpus, then mutates for a second (make fuzz
	@# fuzzes for longer). ctest goes last so that its summary closes the output.
	@bash scripts/run-fuzz.sh $(DEBUG_DIR)/bin 1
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

# Whole games played long: the whole campaign and years-long network games,
# Release with the tests, outside make test.
soak: deps
	cmake -S . -B $(SOAK_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DVT2_SOAK=ON
	cmake --build $(SOAK_DIR) -j $(JOBS)
	cd $(SOAK_DIR) && ctest -L soak --output-on-failure --timeout 0

# The fuzz targets live in the sanitizer tree (build/asan): only they and what
# they link are built here.
fuzz: deps
	$(DEBUG_CONFIGURE)
	cmake --build $(DEBUG_DIR) -j $(JOBS) --target fuzzers
	@bash scripts/run-fuzz.sh $(DEBUG_DIR)/bin $(FUZZ_SECONDS)

clean:
	rm -rf build

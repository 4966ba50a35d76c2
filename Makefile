# make run    installs what is missing, builds, builds the demo data, starts the game
# make check  the same set-up, then every test headless (plain, the sound threading tests under TSan,
#             then everything under ASan and UBSan)

JOBS  ?= $(shell nproc)
BUILD ?= build
CMAKE_FLAGS ?=

.PHONY: all deps build run check test test-tsan test-asan bench fuzz clean

all: build

deps:
	@tools/install-deps.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# The demo's folder is the install folder; the registry file points the game at it.
run: build
	cd $(BUILD)/demo && NUV_REGISTRY=$(abspath $(BUILD))/demo/registry.reg ../game/velmora

build-asan/CMakeCache.txt:
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DNUV_SANITIZE=address,undefined

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: deps build-asan/CMakeCache.txt
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ctest --output-on-failure -j $(JOBS)

# The sound code's threading tests: the real timer thread, and a movie's decoding worker, against the
# user-interface thread.
TSAN_TESTS ?= SoundStress|SoundBuffer|SoundManager|SoundChannel|MovieSound
build-tsan/CMakeCache.txt:
	cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNUV_SANITIZE=thread

test-tsan: deps build-tsan/CMakeCache.txt
	cmake --build build-tsan -j $(JOBS) --target test_sound
	cd build-tsan && ctest --output-on-failure -j $(JOBS) -R '$(TSAN_TESTS)'

check: test test-tsan test-asan

bench: build
	$(BUILD)/bench/nuv_bench

# Each libFuzzer target runs for FUZZ_SECONDS, with fuzz/<name>.dict as its dictionary when there is one.
FUZZ_SECONDS ?= 30
build-fuzz/CMakeCache.txt:
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNUV_FUZZ=ON \
	  -DNUV_SANITIZE=address,undefined

fuzz: deps build-fuzz/CMakeCache.txt
	cmake --build build-fuzz -j $(JOBS)
	@set -e; for f in build-fuzz/fuzz/fuzz_*; do \
	  [ -x "$$f" ] || continue; \
	  echo "== $$f"; mkdir -p build-fuzz/corpus/$$(basename $$f); \
	  dict=fuzz/$$(basename $$f | sed 's/^fuzz_//').dict; [ -f $$dict ] && dict=-dict=$$dict || dict=; \
	  $$f -max_total_time=$(FUZZ_SECONDS) $$dict build-fuzz/corpus/$$(basename $$f) 2>&1 | tail -n 3; \
	done

clean:
	rm -rf $(BUILD) build-asan build-tsan build-fuzz

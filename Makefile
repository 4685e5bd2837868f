# Tulvex: `make run` starts the program, `make test` builds and runs every test.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test deps build build-asan bench soak fuzz clean

deps:
	@scripts/install-deps.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

$(ASAN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTULVEX_SANITIZE=ON

build-asan: deps $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS)

run: build
	cd data && ../$(BUILD)/tulvex --midi sim $(ARGS)

test: build build-asan
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/tulvex_bench
	@for s in scripts/bench-*.sh; do [ -x "$$s" ] && "$$s" $(BUILD) || true; done

# Random keys across every screen with a misbehaving instrument, under ASan and UBSan.
SOAK_KEYS ?= 1000000
soak: build-asan
	$(ASAN_BUILD)/tulvex-soak $(SOAK_KEYS)

fuzz: deps
	scripts/build-fuzz.sh

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-fuzz

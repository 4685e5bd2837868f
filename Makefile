# Tulvex: `make run` starts the program, `make test` builds and runs every test,
# `make install` installs it (PREFIX, default /usr/local; DESTDIR for a staging root),
# `make package` builds a Debian package.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX     ?= /usr/local
RUN_DIR    ?= run

.PHONY: run test deps build build-asan bench soak fuzz clean install uninstall package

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

# The program works in run/ (git ignores it): its bank files and TULVEX.PRN land there, and F1
# finds the help of the source tree.
run: build
	mkdir -p $(RUN_DIR)
	cd $(RUN_DIR) && $(abspath $(BUILD))/tulvex --midi sim $(ARGS)

test: build build-asan
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# cmake --install lists what it installed in $(BUILD)/install_manifest.txt (without DESTDIR).
# `make install` keeps a copy of that list, which is what `make uninstall` removes (give it the
# same DESTDIR), since CPack's own install (make package, the package test) rewrites the manifest.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"
	cp $(BUILD)/install_manifest.txt $(BUILD)/installed_files.txt

uninstall:
	@[ -f $(BUILD)/installed_files.txt ] || { echo "uninstall: nothing installed from $(BUILD)"; exit 1; }
	@while IFS= read -r file || [ -n "$$file" ]; do \
	  [ -n "$$file" ] || continue; \
	  echo "Removing $(DESTDIR)$$file"; rm -f "$(DESTDIR)$$file"; \
	  dir=$$(dirname "$(DESTDIR)$$file"); \
	  [ "$$(basename "$$dir")" = tulvex ] && rmdir "$$dir" 2>/dev/null; \
	done < $(BUILD)/installed_files.txt; true
	rm -f $(BUILD)/installed_files.txt

package: build
	cd $(BUILD) && cpack -G DEB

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

# Tulvex: `make run` starts the program, `make test` builds and runs every test,
# `make install` installs it (PREFIX, default /usr/local; DESTDIR for a staging root),
# `make package` builds a Debian package (MAINTAINER="Name <address>" for its Maintainer field).
# Each target first installs the Debian packages its work needs (scripts/install-deps.sh).
BUILD         ?= build
ASAN_BUILD    ?= build-asan
PACKAGE_BUILD ?= build-deb
JOBS          ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX        ?= /usr/local
RUN_DIR       ?= run
MAINTAINER    ?=

.PHONY: run test deps build build-asan programs bench soak soak-library fuzz clean install uninstall package \
        package-compare

deps:
	@scripts/install-deps.sh run

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

# The programs and what is installed with them, without the tests.
programs: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target tulvex_installed

# Everything, the tests and benchmarks too (a tree configured by `make run` gets them added).
build:
	@scripts/install-deps.sh run test
	@grep -qx 'TULVEX_TESTS:BOOL=ON' $(BUILD)/CMakeCache.txt 2>/dev/null || \
	  cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTULVEX_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)

build-asan:
	@scripts/install-deps.sh run test
	@grep -qx 'TULVEX_TESTS:BOOL=ON' $(ASAN_BUILD)/CMakeCache.txt 2>/dev/null || \
	  cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTULVEX_SANITIZE=ON -DTULVEX_TESTS=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# Builds only what it runs: the program and the simulator it starts. The program works in run/
# (git ignores it): its bank files and TULVEX.PRN land there, and F1 finds the help of the source
# tree.
run: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target tulvex tulvex-p600sim
	mkdir -p $(RUN_DIR)
	cd $(RUN_DIR) && $(abspath $(BUILD))/tulvex --midi sim $(ARGS)

test: build build-asan
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

install: programs
	scripts/install-tree.sh install $(BUILD) "$(PREFIX)"

uninstall:
	@scripts/install-tree.sh uninstall $(BUILD) "$(PREFIX)"

# The package is built as Debian builds it (debian/rules): under /usr, with the flags of
# dpkg-buildflags (hardening on), and checked with lintian.
package:
	@scripts/install-deps.sh run package
	DEB_BUILD_MAINT_OPTIONS=hardening=+all; export DEB_BUILD_MAINT_OPTIONS; \
	CXXFLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	LDFLAGS="$$(dpkg-buildflags --get LDFLAGS)" \
	cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
	  -DTULVEX_TESTS=OFF $(if $(MAINTAINER),-DTULVEX_MAINTAINER="$(MAINTAINER)",-UTULVEX_MAINTAINER)
	cmake --build $(PACKAGE_BUILD) -j $(JOBS) --target tulvex_installed
	cd $(PACKAGE_BUILD) && cpack -G DEB
	lintian -I --pedantic --fail-on error,warning,info,pedantic $(PACKAGE_BUILD)/tulvex_*.deb

# Builds the package both ways (make package, dpkg-buildpackage) and compares their files.
package-compare:
	@scripts/install-deps.sh run package
	MAINTAINER="$(MAINTAINER)" scripts/compare-packages.sh

# Fails when a benchmark fails: a missed goal or a run that broke down; the others still run.
bench: build
	@failed=""; \
	$(BUILD)/tulvex_bench || failed="$$failed tulvex_bench"; \
	for s in scripts/bench-*.sh; do "$$s" $(BUILD) || failed="$$failed $$s"; done; \
	[ -z "$$failed" ] || { echo "make bench: failed:$$failed"; exit 1; }

# Random keys across every screen with a misbehaving instrument, under ASan and UBSan.
SOAK_KEYS ?= 1000000
soak: build-asan
	$(ASAN_BUILD)/tulvex-soak $(SOAK_KEYS)

# Random keys in the library browser on 10,000 sounds, with undo and redo, under ASan and UBSan;
# then SIGKILL at random moments of undo, redo, import and export --into.
soak-library: build-asan
	$(ASAN_BUILD)/tulvex-library-soak $(SOAK_KEYS)
	scripts/kill-library.sh $(ASAN_BUILD) 100

fuzz:
	@scripts/install-deps.sh run fuzz
	scripts/build-fuzz.sh

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(PACKAGE_BUILD) build-fuzz

# Two entry points that set up a fresh Debian machine on their own: `make run` and `make test`.
SHELL := /bin/bash
JOBS ?= $(shell nproc)
TESTS_DIR := build/tests
RUN_DIR := build/run
WINDOWS_DIR := build/windows
PAQUET_DIR := build/paquet

.PHONY: all deps test run build-tests build-run windows clean fuzz paquet

all: build-run

deps:
	bash scripts/installer-dependances.sh

$(TESTS_DIR)/CMakeCache.txt:
	cmake -S . -B $(TESTS_DIR) -DCMAKE_BUILD_TYPE=Debug -DVXG_SANITIZE=ON

$(RUN_DIR)/CMakeCache.txt:
	cmake -S . -B $(RUN_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVXG_TESTS=OFF

build-tests: deps $(TESTS_DIR)/CMakeCache.txt
	cmake --build $(TESTS_DIR) -j$(JOBS)

build-run: deps $(RUN_DIR)/CMakeCache.txt
	cmake --build $(RUN_DIR) -j$(JOBS)

# The core, the headless program and its suites cross-built for Windows (libraries from Debian's
# source packages, cached outside the clone), and its installer (build/windows/VexoraGames-<version>-setup.exe).
windows: deps
	bash scripts/windows/construire.sh $(WINDOWS_DIR) $(JOBS)

# Every suite: C++ (CTest, sanitizers on), then whatever scripts/tests/*.sh adds (front end, window,
# the Windows build under Wine).
test: build-tests windows
	bash scripts/tester.sh $(TESTS_DIR)

run: build-run
	bash scripts/lancer.sh $(RUN_DIR)

# The Debian package of the release build (stripped), in $(PAQUET_DIR)/.
paquet: build-run
	bash scripts/paquet.sh $(RUN_DIR) $(PAQUET_DIR)

# libFuzzer targets, SECONDES each (clang installed on demand, not part of deps).
SECONDES ?= 60
fuzz:
	bash scripts/fuzz.sh $(SECONDES) $(CIBLES)

clean:
	rm -rf build/tests build/run build/fuzz build/paquet build/windows

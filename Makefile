# CODAVERT: the two commands of the README.
#   make run    installs what the build needs, builds the program and its shell
#               completions, and starts it
#   make test   installs what the build needs, builds, and runs the whole suite
#               twice: plain, and under AddressSanitizer + UndefinedBehaviorSanitizer;
#               after the plain run, a Release build of the program with
#               warnings as errors and the package test (make package-test);
#               then the fuzzers (make fuzz)
#   make unicode-names  writes codes/unicode_names.cpp anew from the Unicode
#               Character Database (unicode-data) and the HTML named character
#               references (Python's html.entities); a test checks it is current
#   make name-aliases  writes codes/name_aliases.cpp anew from the Unicode
#               Character Database's NameAliases.txt (unicode-data); a test
#               checks it is current
#   make fuzz   builds the libFuzzer targets with clang and runs each for
#               FUZZ_SECONDS on a copy of its seed corpus; any finding fails
#   make deb    builds the Debian package (dpkg-buildpackage) in DEB_BUILD
#   make pictures  draws the pictures of the screens in docs/screens again

BUILD      ?= build
ASAN_BUILD ?= build-asan
# The program and its tools built as Release with warnings as errors: the
# optimiser's warnings (GCC 12's -Wrestrict among them) differ with the
# level, Release's -O3 gives some that no other does, and the suites build
# at -O2 and -O0. The tests are left out of it: it adds seconds, not minutes.
RELEASE_BUILD ?= build-release
FUZZ_BUILD ?= build-fuzz-clang
DEB_BUILD  ?= build-deb
FUZZ_SECONDS ?= 60
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_ARGS ?=

PACKAGES = build-essential cmake pkg-config libncurses-dev libgtest-dev libgmock-dev \
           libbenchmark-dev libcups2-dev libasound2-dev libvterm-dev \
           cups-daemon cups-client cups-core-drivers clang libclang-rt-14-dev python3 \
           unicode-data nlohmann-json3-dev \
           groff-base mandoc bash-completion zsh fish $(BENCH_TOOLS) $(PACKAGING_TOOLS)
# The yardsticks the query's benchmark figures stand beside (make bench).
BENCH_TOOLS = ascii xxd hexyl uchardet
# What the package test needs beyond the build (devscripts for
# hardening-check); where these cannot be installed, the rest is installed
# without them and the package test is skipped (saying so).
PACKAGING_TOOLS = debhelper dpkg-dev fakeroot lintian devscripts

FUZZ_TARGETS = fuzz_value_file fuzz_definitions_file fuzz_key_decoder fuzz_printer_line \
               fuzz_query fuzz_dump

.PHONY: run test fuzz deps build clean deb package-test pictures

# Installs the Debian packages that are missing (as root, else through sudo).
deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "installing:$$missing"; \
	  if [ "$$(id -u)" = 0 ]; then SUDO=""; else SUDO="sudo"; fi; \
	  install="$$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends"; \
	  $$SUDO apt-get update -qq && { $$install $$missing || { \
	    rest=""; for p in $$missing; do \
	      case " $(PACKAGING_TOOLS) " in *" $$p "*) ;; *) rest="$$rest $$p";; esac; \
	    done; \
	    echo "could not install everything; installing without the packaging tools:$$rest"; \
	    [ -z "$$rest" ] || $$install $$rest; }; }; \
	fi

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)

# The program and its completions (which the README's instructions take
# from the build): the tests and the benchmarks are built by make test.
run: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS) --target codavert completions
	CODAVERT_DATADIR="$(CURDIR)/data" ./$(BUILD)/codavert

test: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCODAVERT_WERROR=ON \
	  -DCODAVERT_TESTS=ON -DCODAVERT_BENCH=ON $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure --timeout 300 -j $(JOBS)
	cmake -S . -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release -DCODAVERT_WERROR=ON \
	  -DCODAVERT_TESTS=OFF -DCODAVERT_BENCH=OFF $(CMAKE_ARGS)
	cmake --build $(RELEASE_BUILD) -j $(JOBS)
	$(MAKE) --no-print-directory package-test
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCODAVERT_WERROR=ON \
	  -DCODAVERT_SANITIZE=ON -DCODAVERT_TESTS=ON -DCODAVERT_BENCH=OFF $(CMAKE_ARGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure --timeout 600 -j $(JOBS)
	$(MAKE) --no-print-directory fuzz

# Each fuzzer works on a fresh copy of its seed corpus; a crash, a hang
# (10 s on one input), a sanitizer report or a failed check stops it with
# a non-zero status and leaves the input beside the build as crash-*,
# timeout-* or oom-*.
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCODAVERT_FUZZ=ON -DCODAVERT_TESTS=OFF -DCODAVERT_BENCH=OFF $(CMAKE_ARGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZ_TARGETS)
	@set -e; for t in $(FUZZ_TARGETS); do \
	  rm -rf $(FUZZ_BUILD)/corpus/$$t && mkdir -p $(FUZZ_BUILD)/corpus/$$t; \
	  cp fuzz/corpus/$$t/* $(FUZZ_BUILD)/corpus/$$t/; \
	  echo "fuzzing $$t for $(FUZZ_SECONDS) s"; \
	  ./$(FUZZ_BUILD)/fuzz/$$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 \
	    -max_len=40000 -print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/$$t- \
	    $(FUZZ_BUILD)/corpus/$$t 2>$(FUZZ_BUILD)/$$t.log || { tail -n 60 $(FUZZ_BUILD)/$$t.log; exit 1; }; \
	  grep -E '^(Done|stat::number_of_executed_units)' $(FUZZ_BUILD)/$$t.log || true; \
	done

# The program draws them itself on a console without a terminal; the test
# "pictures" fails while a committed one differs from what it draws.
pictures: build
	./$(BUILD)/make_pictures docs/screens

.PHONY: unicode-names name-aliases
unicode-names: build
	cmake --build $(BUILD) --target unicode_names

name-aliases: build
	cmake --build $(BUILD) --target name_aliases

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(RELEASE_BUILD) $(FUZZ_BUILD) $(DEB_BUILD)

# The package is built from a copy of the tree (without the build
# directories), so that dpkg-buildpackage's results land in DEB_BUILD and
# not beside the repository.
DEB_VERSION = $(shell dpkg-parsechangelog -S Version 2>/dev/null)
DEB_FILE    = $(DEB_BUILD)/codavert_$(DEB_VERSION)_$(shell dpkg --print-architecture 2>/dev/null).deb
deb: deps
	rm -rf $(DEB_BUILD) && mkdir -p $(DEB_BUILD)/codavert
	tar -cf - --exclude='./build*' --exclude=./.git --exclude=./out . | tar -C $(DEB_BUILD)/codavert -xf -
	cd $(DEB_BUILD)/codavert && dpkg-buildpackage -us -uc -b -J$(JOBS)
	@echo "built $(DEB_FILE)"

# The package test: the package built with the standard tools (its unit
# tests run in the build), lintian finding no error and no warning in it,
# the package installed with dpkg -i, hardening-check passing on the
# installed program (but for control-flow protection, which Debian 12's
# toolchain cannot mark: its start files carry no IBT note), and the
# autopkgtest's script run against it. Skipped, saying so, only where the
# packaging tools are missing (make deps could not install them).
# The packaging tools that are not installed, looked for once as make reads
# this file (make test's package test is a make of its own, after make deps).
PACKAGING_MISSING := $(foreach tool,dpkg-buildpackage dh lintian hardening-check,\
                       $(if $(shell command -v $(tool)),,$(tool)))
# The package is built by a line of its own, so that make -n, which runs
# every line that calls $(MAKE), only shows the rest (dpkg -i among it).
package-test:
ifneq (,$(strip $(PACKAGING_MISSING)))
	@echo "package test skipped: not installed:$(PACKAGING_MISSING)"
else
	$(MAKE) --no-print-directory deb
	@set -e; \
	lintian --fail-on error,warning $(DEB_FILE); \
	echo "lintian: no error, no warning in $(DEB_FILE)"; \
	if [ "$$(id -u)" = 0 ]; then SUDO=""; else SUDO="sudo"; fi; \
	$$SUDO dpkg -i $(DEB_FILE); \
	for f in /usr/bin/codavert /usr/share/codavert/ascii.val /usr/share/codavert/ascii.mne \
	         /usr/share/man/man1/codavert.1.gz /usr/share/man/man5/codavert.5.gz \
	         /usr/share/bash-completion/completions/codavert \
	         /usr/share/zsh/vendor-completions/_codavert \
	         /usr/share/fish/vendor_completions.d/codavert.fish; do \
	  dpkg -L codavert | grep -qx "$$f" || { echo "the package lacks $$f"; exit 1; }; \
	done; \
	out="$$(/usr/bin/codavert --version | head -n 1)"; \
	[ "$$out" = "codavert $(DEB_VERSION)" ] || { echo "installed codavert --version: $$out"; exit 1; }; \
	echo "installed: $$out"; \
	hardening-check --nocfprotection /usr/bin/codavert; \
	debian/tests/installed-program
endif

# make bench   builds, then prints the benchmark figures (bytes against
# ncurses and a naive repaint, start-up and key times, idle CPU, memory);
# it takes about a minute and a half, most of it the idle minute
# (CODAVERT_BENCH_IDLE_SECONDS shortens it).
.PHONY: bench
bench: build
	./$(BUILD)/bench/codavert_bench

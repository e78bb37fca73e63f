# make run              install what building and running needs, build the
#                       calendar, its library and the CLI (no tests), start it
# make test             also install what the tests need, build everything and
#                       run every test
# make bench            set up, build and run the benchmarks
# make install          install into PREFIX (default /usr/local); DESTDIR is honoured
# make package          build the Debian package (build/orvanto_<version>_<arch>.deb)
# make fuzz             build the libFuzzer targets (clang) and run each FUZZ_SECONDS,
#                       FUZZ_JOBS at a time; FUZZ_CORPUS_OUT keeps the grown corpora
# make test-sanitize    every test under AddressSanitizer and UBSan
# make check-generated  regenerate every generated source and compare it with
#                       the committed one (DATA: the published tables)
#
# Each command installs only the Debian packages of its purpose
# (scripts/install-deps); none installs a time service.
BUILD ?= build
FUZZ_BUILD ?= build-fuzz
SANITIZE_BUILD ?= build-sanitize
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1
FUZZ_CORPUS_OUT ?=
DATA ?= ../shared/data
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
PROGRAMS = orvanto orvanto-cli cities

.PHONY: all configure configure-tests build programs run test bench install package fuzz test-sanitize \
        check-generated clean

all: build

CONFIGURE = cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

# The first configuration leaves the tests out; `make test` turns them on in
# the same folder (the libraries are not rebuilt) and they stay on.
configure:
	scripts/install-deps run
	test -f $(BUILD)/build.ninja || $(CONFIGURE) -DORVANTO_TESTS=OFF

configure-tests:
	scripts/install-deps run test
	grep -q '^ORVANTO_TESTS:BOOL=ON' $(BUILD)/CMakeCache.txt 2>/dev/null || $(CONFIGURE) -DORVANTO_TESTS=ON

build: configure-tests
	cmake --build $(BUILD) -j $(JOBS)

programs: configure
	cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAMS)

run: programs
	$(BUILD)/bin/orvanto

# The chronyd of the clock tests is unpacked into the build folder, never
# installed (scripts/fetch-chronyd).
test: build
	scripts/fetch-chronyd $(BUILD)/chrony
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: configure-tests
	cmake --build $(BUILD) -j $(JOBS) --target orvanto_bench
	$(BUILD)/bin/orvanto_bench

install: programs
	cmake --build $(BUILD) --target manual_pages
	cmake --install $(BUILD) --prefix $(PREFIX)

package: programs
	scripts/install-deps run package
	cmake --build $(BUILD) --target manual_pages
	cd $(BUILD) && cpack -G DEB

fuzz:
	scripts/install-deps run fuzz
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	      -DCMAKE_CXX_COMPILER=clang++ -DORVANTO_FUZZ=ON -DORVANTO_TESTS=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	FUZZ_JOBS=$(FUZZ_JOBS) FUZZ_CORPUS_OUT=$(FUZZ_CORPUS_OUT) scripts/run-fuzzers $(FUZZ_BUILD) $(FUZZ_SECONDS)

test-sanitize:
	scripts/install-deps run test
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANTO_SANITIZE=ON -DORVANTO_TESTS=ON
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	scripts/fetch-chronyd $(SANITIZE_BUILD)/chrony
	cd $(SANITIZE_BUILD) && QT_QPA_PLATFORM=offscreen \
	  ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/sanitizer-suppressions.txt:print_suppressions=0 \
	  ctest --output-on-failure -j $(JOBS)

check-generated:
	tools/check-generated $(DATA)

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD) $(SANITIZE_BUILD)

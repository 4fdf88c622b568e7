# The README's commands. Each first installs the Debian packages the kit needs.
JOBS ?= $(shell nproc)

.PHONY: all deps build test run view fuzz bench package package-test clean

all: build

deps:
	@scripts/install-deps.sh

build: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

test: deps
	cmake --preset test
	cmake --build --preset test -j $(JOBS)
	ctest --preset test

# Starts qorvapp in a fresh copy of the kit under build/, never in the source tree.
run: build
	rm -rf build/run && mkdir -p build/run && cp kit/*.ans kit/*.dat kit/*.fli build/run/
	cd build/run && ../bin/qorvapp

view: build
	rm -rf build/view && mkdir -p build/view && cp kit/*.ans kit/*.dat kit/*.fli build/view/
	cd build/view && ../bin/fliview

fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	scripts/run-fuzzers.sh

bench: deps
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	scripts/run-benchmarks.sh

package: build
	cd build && cpack -G DEB

# Builds the package, installs it with apt and runs the installed programs (root only).
package-test: deps
	scripts/test-package.sh

clean:
	rm -rf build

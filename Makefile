# The README's commands. Each first installs the Debian packages its step needs
# (scripts/install-deps.sh LAYER): building and running need the least, the others add theirs.
JOBS ?= $(shell nproc)

.PHONY: all build test run view web fuzz bench package package-test clean

all: build

# qorvweb is left out: the terminal programs build without Boost, npm or the network. `make web`
# turns it on in the same build folder and this turns it off again.
build:
	@scripts/install-deps.sh build
	cmake --preset release -DQORV_WEB=OFF
	cmake --build --preset release -j $(JOBS)

# The sanitizer build with gcc, then the same tests and the fuzz targets with clang, so both
# compilers stay free of warnings.
test:
	@scripts/install-deps.sh test
	cmake --preset test
	cmake --build --preset test -j $(JOBS)
	ctest --preset test -j $(JOBS)
	cmake --preset test-clang
	cmake --build --preset test-clang -j $(JOBS)
	ctest --preset test-clang -j $(JOBS)

# Starts qorvapp in a copy of the kit under build/, never in the source tree. The copy is
# refreshed on every run; records written there by earlier runs are kept.
run: build
	@scripts/kit-folder.sh build/run
	cd build/run && ../bin/qorvapp

view: build
	@scripts/kit-folder.sh build/view
	cd build/view && ../bin/fliview

# Serves the form in a browser on WEB_LISTEN (default 127.0.0.1:8080); records land in build/web/.
WEB_LISTEN ?= 127.0.0.1:8080
web:
	@scripts/install-deps.sh web
	cmake --preset release -DQORV_WEB=ON
	cmake --build --preset release -j $(JOBS)
	mkdir -p build/web/records
	build/bin/qorvweb --kit kit --records build/web/records --work build/web/sessions --listen $(WEB_LISTEN)

fuzz:
	@scripts/install-deps.sh fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	scripts/run-fuzzers.sh

bench:
	@scripts/install-deps.sh bench
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	scripts/run-benchmarks.sh

# A build of its own, installed under /usr, where the programs look for the installed kit;
# the package is written to build/.
package:
	@scripts/install-deps.sh package
	cmake --preset package
	cmake --build --preset package -j $(JOBS)
	cd build/package && cpack -G DEB -B $(CURDIR)/build

# Builds the package, installs it with apt and runs the installed programs (root only).
package-test:
	@scripts/install-deps.sh package
	scripts/test-package.sh

# Records from the run folders and the web door's are moved to saved-records/ first, never removed.
clean:
	@scripts/save-records.sh build saved-records
	rm -rf build

# Tilefall: the two commands a newcomer needs.
#   make play   installs what is missing, builds, generates the resources and starts the game
#   make test   the same build, then every test, then every test again under ASan + UBSan
# (make bench and make fuzz run the benchmarks and the fuzz targets; make sheet shoots every
# mode into docs/modes.png.)

# Every Debian package the build, the tests and the resource generator need: the one list.
PACKAGES := cmake ninja-build g++ pkg-config \
	libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev \
	libtinyxml2-dev libsqlite3-dev libchipmunk-dev zlib1g-dev libgtest-dev libbenchmark-dev \
	fonts-dejavu-core fluid-soundfont-gm libfluidsynth-dev libmp3lame-dev libsmf-dev \
	xvfb xdotool libxtst-dev openjdk-17-jdk-headless
# The fuzz targets also need clang (libFuzzer comes with it).
FUZZ_PACKAGES := clang

# Seconds each fuzz target runs for under `make fuzz`.
FUZZ_SECONDS ?= 60

.DEFAULT_GOAL := help
.PHONY: help play test bench sheet fuzz packages fuzz-packages build-default build-asan build-fuzz

help:
	@echo "make play   build and start Tilefall"
	@echo "make test   build and run every test (plain, then with ASan + UBSan)"

play: build-default
	./build/default/tilefall

test: build-default
	ctest --preset default
	$(MAKE) --no-print-directory build-asan
	ctest --preset asan

# One table of ratios against their goals; build/default/bench/tilefall_bench has every
# Google Benchmark on its own.
bench: build-default
	./build/default/bench/tilefall_bench_table

# Plays every mode headless for a moment and lays one shot of each out in docs/modes.png.
sheet: build-default
	cmake --build --preset default --target contact-sheet

fuzz: build-fuzz
	@for target in build/fuzz/fuzz/fuzz_*; do \
		[ -x "$$target" ] || continue; \
		name=$${target##*/fuzz_}; \
		echo "$$target: $(FUZZ_SECONDS) s, starting from tests/corpus/$$name"; \
		mkdir -p build/fuzz/corpus/$$name; \
		LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
		"$$target" -max_total_time=$(FUZZ_SECONDS) build/fuzz/corpus/$$name tests/corpus/$$name \
			|| exit 1; \
	done

# Building `tilefall` builds the `assets` target it depends on: the resources come with it.
build-default: build/default/build.ninja
	cmake --build --preset default

build-asan: build/asan/build.ninja
	cmake --build --preset asan

build-fuzz: fuzz-packages build/fuzz/build.ninja
	cmake --build --preset fuzz

# Configured once, and again when a preset changes; after that Ninja re-runs CMake by itself
# when a CMake file changes.
build/%/build.ninja: CMakePresets.json | packages
	cmake --preset $*

# Installs only what dpkg does not list as installed, after one apt-get update; without root
# it prints the command to run instead.
define install_missing
	@command -v dpkg-query >/dev/null || { \
		echo "dpkg-query not found: this build expects Debian 12 and its packages."; exit 1; }
	@missing=""; \
	for p in $(1); do \
		dpkg-query -W -f='$${Status}' "$$p" 2>/dev/null | grep -q 'install ok installed' \
			|| missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
		if [ "$$(id -u)" -ne 0 ]; then \
			echo "Missing Debian packages:$$missing"; \
			echo "Install them as root, then run make again:"; \
			echo "  sudo sh -c 'apt-get update && apt-get install -y$$missing'"; \
			exit 1; \
		fi; \
		echo "Installing:$$missing"; \
		apt-get update && apt-get install -y $$missing; \
	fi
endef

packages:
	$(call install_missing,$(PACKAGES))

fuzz-packages: packages
	$(call install_missing,$(FUZZ_PACKAGES))

# Front door: `make run` builds the programs and starts the window, `make test`
# builds and runs the tests. Both install the Debian packages they need first,
# and only then configure the build folder.
BUILD      ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
FUZZ_BUILD ?= build-fuzz
BENCH_BUILD ?= build-bench
WEB_BUILD  ?= build-web
WEB_PORT   ?= 8642
BENCH_ARGS ?=
FUZZ_SECONDS ?= 600
SOAK_FRAMES ?= 100000
SOAK_SECONDS ?=
JOBS       ?= $(shell nproc)
MODEL      ?= $(BUILD)/models/sample.3ds
CMAKE_ARGS ?=
# The folder of the real 3DS models some tests read (VEDRIK_MODELS_DIR in the
# environment or on make's command line); unset, CMake takes ../shared/models
# beside the checkout, and the tests that need them are skipped without them.
ifneq ($(VEDRIK_MODELS_DIR),)
  CMAKE_ARGS += -DVEDRIK_MODELS_DIR="$(VEDRIK_MODELS_DIR)"
  export VEDRIK_MODELS_DIR
endif

.PHONY: all build run test fuzz soak golden bench bench-peers install deb web web-serve bench-web deps-build deps-run deps-test deps-bench deps-package deps-web clean

all: build

deps-build: ; @scripts/install-deps.sh build
deps-run:   ; @scripts/install-deps.sh run
deps-test:  ; @scripts/install-deps.sh test
deps-bench: ; @scripts/install-deps.sh bench
deps-package: ; @scripts/install-deps.sh build package
deps-web:   ; @scripts/install-deps.sh web

# Configures a build folder; a failed configure leaves nothing a rerun trips
# on. Each target runs it in its recipe, after its packages (its only
# prerequisite) are in, so that `make -j` never configures beside the package
# install.
CONFIGURE = scripts/configure.sh

# What `make run` needs: the window programs, the import helper they start for
# models other than 3DS, and the sample model; not the tests.
RUN_TARGETS = vedrik vedrik-sse2 vedrik-sse3 vedrik-sse4.1 vedrik-avx vedrik-import sample_model

# What `make install` and `make deb` install: the window programs, the import
# helper and vedrik-render.
INSTALL_TARGETS = vedrik vedrik-sse2 vedrik-sse3 vedrik-sse4.1 vedrik-avx vedrik-import vedrik-render

build: deps-build
	$(CONFIGURE) $(BUILD) $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)

run: deps-run
	$(CONFIGURE) $(BUILD) $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS) --target $(RUN_TARGETS)
	@scripts/run.sh $(BUILD) "$(MODEL)"

test: deps-test
	@scripts/test.sh $(BUILD) $(ASAN_BUILD) $(JOBS) $(FUZZ_BUILD) 60 $(TSAN_BUILD) $(WEB_BUILD)

# `make web`: the WebAssembly build with Debian's emscripten, offline, in
# $(WEB_BUILD): the site (static files) in $(WEB_BUILD)/site, vedrik-render
# for node in $(WEB_BUILD)/tools/render. `make web-serve` serves the site on
# http://127.0.0.1:$(WEB_PORT)/, cross-origin isolated so that it has threads.
web: deps-web
	scripts/web-build.sh $(WEB_BUILD) $(JOBS) $(BUILD)

web-serve: web
	scripts/web-serve.py $(WEB_BUILD)/site --port $(WEB_PORT)

# `make install PREFIX=/opt/vedrik DESTDIR=/tmp/stage`: the programs in
# PREFIX/bin, the import helper in PREFIX/lib/vedrik, the desktop entry, icon,
# model types and man pages under PREFIX/share (cmake/Install.cmake).
PREFIX ?= /usr/local
install: deps-build
	$(CONFIGURE) $(BUILD) $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS) --target $(INSTALL_TARGETS)
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# `make deb`: the same files under /usr as $(BUILD)/vedrik_VERSION_amd64.deb.
deb: deps-package
	$(CONFIGURE) $(BUILD) $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS) --target $(INSTALL_TARGETS)
	@scripts/build-deb.sh $(BUILD) $(BUILD)

# `make fuzz FUZZ_SECONDS=60`: the three fuzzers (model file, foreign format,
# whole-mesh reader with the simplifier), built with clang.
fuzz: deps-test
	@scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(JOBS)

# `make golden`: writes the stored frame hashes (tests/golden/hashes) anew from
# this build. A changed hash is a changed picture: commit it with the reason.
golden: deps-build
	$(CONFIGURE) $(BUILD) $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS) --target vedrik-golden golden_fixtures sample_model
	scripts/update-golden.sh $(BUILD)

# `make soak SOAK_FRAMES=3000` or `make soak SOAK_SECONDS=600`.
soak: deps-build
	$(CONFIGURE) $(BUILD) $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS) --target vedrik-soak sample_model
	$(BUILD)/tests/soak/vedrik-soak --model "$(MODEL)" $(if $(SOAK_SECONDS),--seconds $(SOAK_SECONDS),--frames $(SOAK_FRAMES))

# `make bench BENCH_ARGS=--benchmark_filter=Clear`: the start-up tables, the
# per-frame clear and transform of every flavour and the drawing threads'
# fork-join cost, in their own build folder; the first frame after a flavour
# switch and a paused redraw against a steady frame; then vedrik-bench, every mode in
# every flavour with its floor, and its scaling table (the best flavour at 1, 2,
# 4, 8 and all threads beside the floor at each), both also written as CSV
# (`make bench VEDRIK_BENCH_ARGS="--modes 9-12 --frames 50"` for a quick run),
# and each CSV drawn as a PNG chart beside it. The CSVs and charts of an
# earlier run go first, so that a run writing only one table leaves no stale
# chart of the other.
VEDRIK_BENCH_ARGS ?=
BENCH_TABLES = $(BENCH_BUILD)/vedrik-bench $(BENCH_BUILD)/vedrik-bench-scaling
bench: deps-bench
	$(CONFIGURE) $(BENCH_BUILD) -DVEDRIK_BUILD_BENCH=ON $(CMAKE_ARGS)
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target vedrik-startup-bench vedrik-bench vedrik-span-bench \
	  vedrik-switch-bench sample_model
	rm -f $(addsuffix .csv,$(BENCH_TABLES)) $(addsuffix .png,$(BENCH_TABLES))
	$(BENCH_BUILD)/bench/startup/vedrik-startup-bench $(BENCH_ARGS)
	$(BENCH_BUILD)/bench/switch/vedrik-switch-bench
	$(BENCH_BUILD)/bench/spans/vedrik-span-bench --benchmark_filter='/64$$' --benchmark_repetitions=9 \
	  --benchmark_min_time=0.1 --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
	$(BENCH_BUILD)/bench/vedrik-bench/vedrik-bench --csv $(BENCH_BUILD)/vedrik-bench.csv \
	  --scaling --scaling-csv $(BENCH_BUILD)/vedrik-bench-scaling.csv $(VEDRIK_BENCH_ARGS)
	scripts/plot-bench.sh $$(for t in $(BENCH_TABLES); do [ ! -f $$t.csv ] || echo $$t.csv; done)

# `make bench-web WEB_BENCH_FRAMES=100`: per mode, ms per frame on one thread
# of the web build in node against the native build, in one run, as
# $(BENCH_BUILD)/vedrik-web-bench.csv and .png (scripts/web-bench.sh); then
# the page in headless chromium, ms per frame per mode on one thread and the
# speed-up of four threads at F3 x 6, as vedrik-page-bench.csv and .png
# (scripts/page-bench.sh).
WEB_BENCH_FRAMES ?= 200
bench-web: deps-bench deps-web
	$(CONFIGURE) $(BENCH_BUILD) -DVEDRIK_BUILD_BENCH=ON $(CMAKE_ARGS)
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target vedrik-frame-times sample_model
	scripts/web-build.sh $(WEB_BUILD) $(JOBS) $(BUILD)
	scripts/web-bench.sh $(BENCH_BUILD) $(WEB_BUILD) $(BENCH_BUILD)/vedrik-web-bench.csv $(WEB_BENCH_FRAMES)
	scripts/page-bench.sh $(WEB_BUILD) $(BENCH_BUILD)/vedrik-page-bench.csv

# `make bench-peers PEER_FRAMES=100`: vedrik's triangle modes beside Mesa's
# llvmpipe on the same work (PEER_SOFTPIPE=1 adds softpipe): vedrik and
# llvmpipe each on one thread and on all.
PEER_FRAMES ?= 300
bench-peers: deps-bench
	$(CONFIGURE) $(BENCH_BUILD) -DVEDRIK_BUILD_BENCH=ON $(CMAKE_ARGS)
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target vedrik-peer sample_model
	scripts/bench-peers.sh $(BENCH_BUILD) $(PEER_FRAMES)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD) $(WEB_BUILD)

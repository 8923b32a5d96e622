# The two commands of the README:
#   make run    build and run svgatest on the default virtual card
#   make test   build and run every test, then the unit tests again under ASan + UBSan
# Both check the Debian packages they need first.
#   make run-example NAME=hello   build and run one of examples/ (hello, shapes, palette)
#   make install PREFIX=/opt/svga install the libraries, headers, svgatest and docs

BUILD      ?= build
SAN_BUILD  ?= build-sanitize
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
SANITIZE   ?= 1
WERROR     ?= 1
CARD_ARGS  ?=
PREFIX     ?= /usr/local
NAME       ?= hello

RUN_PACKAGES  := build-essential cmake pkg-config libpng-dev libsdl2-dev
TEST_PACKAGES := $(RUN_PACKAGES) googletest libgtest-dev libbenchmark-dev tmux xvfb xauth x11-apps x11-utils xdotool python3

.PHONY: run run-example install test bench build configure packages-run packages-test clean

run: packages-run configure
	@echo "Building svgatest (log: $(BUILD)/make-run.log)"
	@cmake --build $(BUILD) --target svgatest -j $(JOBS) >$(BUILD)/make-run.log 2>&1 || \
		{ tail -n 40 $(BUILD)/make-run.log; exit 1; }
	./$(BUILD)/launcher/svgatest $(CARD_ARGS)

run-example: packages-run configure
	@cmake --build $(BUILD) --target $(NAME) -j $(JOBS) >$(BUILD)/make-run.log 2>&1 || \
		{ tail -n 40 $(BUILD)/make-run.log; exit 1; }
	./$(BUILD)/examples/$(NAME) $(CARD_ARGS)

install: packages-run build
	cmake --install $(BUILD) --prefix $(PREFIX)

test: packages-test build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
ifeq ($(SANITIZE),1)
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DSVGA_WERROR=$(WERROR) -DSVGA_SANITIZE=ON -DSVGA_BUILD_BENCH=OFF >/dev/null
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS) -L unit
endif

bench: packages-test build
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b; done

configure:
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSVGA_WERROR=$(WERROR) >/dev/null

build: configure
	cmake --build $(BUILD) -j $(JOBS)

packages-run:
	@scripts/ensure-packages $(RUN_PACKAGES)

packages-test:
	@scripts/ensure-packages $(TEST_PACKAGES)

clean:
	rm -rf $(BUILD) $(SAN_BUILD)

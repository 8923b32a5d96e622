# The two commands of the README:
#   make run    build and run svgatest on the default virtual card
#   make test   build and run every test, then the unit tests again under ASan + UBSan
# Both check the Debian packages they need first.
#   make run-example NAME=hello   build and run one of examples/ (hello, shapes, palette, mouse, images)
#   make install PREFIX=/opt/svga install the libraries, headers, svgatest and docs
#   make docs                     the API reference of the public headers, build/docs/html
#   make fuzz FUZZ_SECONDS=60     each libFuzzer target of fuzz/ for that long (clang)
#   make soak SOAK_SECONDS=300    svgatest with random keys on every card, sanitizers on

BUILD      ?= build
SAN_BUILD  ?= build-sanitize
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
SANITIZE   ?= 1
WERROR     ?= 1
CARD_ARGS  ?=
PREFIX     ?= /usr/local
NAME       ?= hello
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
SOAK_SECONDS ?= 300
FUZZ_TARGETS = $(patsubst fuzz/%.cpp,%,$(filter-out fuzz/corpus_runner.cpp,$(wildcard fuzz/*_fuzz.cpp)))

RUN_PACKAGES  := build-essential cmake pkg-config libpng-dev zlib1g-dev libsdl2-dev console-setup-linux
TEST_PACKAGES := $(RUN_PACKAGES) googletest libgtest-dev libbenchmark-dev tmux xvfb xauth x11-apps x11-utils xdotool python3 util-linux doxygen

.PHONY: run run-example install docs test quiet-build fuzz soak packages-fuzz bench build configure packages-run packages-docs packages-test clean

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

docs: packages-docs configure
	@cmake --build $(BUILD) --target docs

test: packages-test
	@rm -f $(BUILD)/ctest.counts $(SAN_BUILD)/ctest.counts
	@$(MAKE) --no-print-directory quiet-build BUILD_DIR=$(BUILD) CONFIGURE_ARGS="-DCMAKE_BUILD_TYPE=RelWithDebInfo -DSVGA_WERROR=$(WERROR)"
	@echo "Testing in $(BUILD)"
	@scripts/run-ctest $(BUILD) $(JOBS) || { scripts/test-summary $(BUILD); exit 1; }
ifeq ($(SANITIZE),1)
	@$(MAKE) --no-print-directory quiet-build BUILD_DIR=$(SAN_BUILD) CONFIGURE_ARGS="-DCMAKE_BUILD_TYPE=Debug -DSVGA_WERROR=$(WERROR) -DSVGA_SANITIZE=ON -DSVGA_BUILD_BENCH=OFF"
	@echo "Testing the unit tests under ASan and UBSan in $(SAN_BUILD)"
	@ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		scripts/run-ctest $(SAN_BUILD) $(JOBS) -L unit || { scripts/test-summary $(BUILD) $(SAN_BUILD); exit 1; }
endif
	@scripts/test-summary $(BUILD) $(SAN_BUILD)

# Configures and builds BUILD_DIR with its output in BUILD_DIR/build.log, shown only when
# the build fails.
quiet-build:
	@echo "Building in $(BUILD_DIR) (log: $(BUILD_DIR)/build.log)"
	@mkdir -p $(BUILD_DIR)
	@{ cmake -S . -B $(BUILD_DIR) $(CONFIGURE_ARGS) && cmake --build $(BUILD_DIR) -j $(JOBS); } \
		>$(BUILD_DIR)/build.log 2>&1 || { grep -E -B2 -A12 "error|Error" $(BUILD_DIR)/build.log | head -n 80; \
		echo "the build failed; the whole output is in $(BUILD_DIR)/build.log"; exit 1; }

# Each fuzz target for FUZZ_SECONDS with libFuzzer, starting from its checked-in corpus;
# new inputs go to $(FUZZ_BUILD)/corpus/TARGET, crashes to $(FUZZ_BUILD)/crashes/.
fuzz: packages-fuzz
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSVGA_FUZZ=ON \
		-DSVGA_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZ_TARGETS) >$(FUZZ_BUILD)/build.log 2>&1 || \
		{ tail -n 40 $(FUZZ_BUILD)/build.log; exit 1; }
	@mkdir -p $(FUZZ_BUILD)/crashes
	@for target in $(FUZZ_BUILD)/fuzz/*_fuzz; do \
		name=$$(basename $$target _fuzz); mkdir -p $(FUZZ_BUILD)/corpus/$$name; \
		echo "== $$name for $(FUZZ_SECONDS) s"; \
		$$target -max_total_time=$(FUZZ_SECONDS) -artifact_prefix=$(FUZZ_BUILD)/crashes/$$name- \
			$(FUZZ_BUILD)/corpus/$$name fuzz/corpus/$$name 2>&1 | grep -E "^#[0-9]+[[:space:]]+DONE|^Done|ERROR|SUMMARY" ; \
	done

# svgatest of the sanitizer build with random key scripts on every card for SOAK_SECONDS;
# any crash, hang, sanitizer report or leak fails it (scripts/soak).
soak: packages-test
	@$(MAKE) --no-print-directory quiet-build BUILD_DIR=$(SAN_BUILD) CONFIGURE_ARGS="-DCMAKE_BUILD_TYPE=Debug -DSVGA_WERROR=$(WERROR) -DSVGA_SANITIZE=ON -DSVGA_BUILD_BENCH=OFF"
	@scripts/soak $(SAN_BUILD)/launcher/svgatest $(SOAK_SECONDS)

bench: packages-test build
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b; done

configure:
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSVGA_WERROR=$(WERROR) >/dev/null

build: configure
	cmake --build $(BUILD) -j $(JOBS)

packages-run:
	@scripts/ensure-packages $(RUN_PACKAGES)

packages-docs:
	@scripts/ensure-packages cmake doxygen

packages-test:
	@scripts/ensure-packages $(TEST_PACKAGES)

packages-fuzz:
	@scripts/ensure-packages $(TEST_PACKAGES) clang libclang-rt-14-dev

clean:
	rm -rf $(BUILD) $(SAN_BUILD)

# The two entry points: `make run` (GAME=kegway|tunnelix|tiltpile) and `make test`.
GAME  ?= kegway
BUILD ?= build
JOBS  ?= $(shell nproc)

.PHONY: run test test-sanitize build setup clean fuzz install uninstall

setup:
	@sh tools/setup.sh

build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD)/game && ./$(GAME) $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The same tests on a build with AddressSanitizer and UndefinedBehaviorSanitizer;
# the libraries' own leaks are suppressed with a reason each in tests/sanitizer/.
SAN_BUILD ?= build-sanitize
# Full unwinding, so that leaks inside the sound driver the library loads at
# run time still show the library call that made them.
SAN_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1:fast_unwind_on_malloc=0 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions=$(CURDIR)/tests/sanitizer/ubsan.supp

test-sanitize: setup
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE=ON
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && $(SAN_ENV) ctest --output-on-failure -j $(JOBS)

# A desktop install for the user: programs and data under $(PREFIX)/share,
# launchers in $(PREFIX)/bin, menu entries and icons.
PREFIX ?= $(HOME)/.local

install: build
	sh tools/install.sh install "$(PREFIX)" "$(BUILD)/game"

uninstall:
	sh tools/install.sh uninstall "$(PREFIX)"

# The fuzz targets, each for FUZZ_SECONDS (built only where clang++ is).
FUZZ_SECONDS ?= 60
fuzz: build
	cd $(BUILD) && FUZZ_SECONDS=$(FUZZ_SECONDS) ctest -L fuzz --output-on-failure \
		--timeout $$(( $(FUZZ_SECONDS) + 300 ))

clean:
	rm -rf $(BUILD) $(SAN_BUILD)

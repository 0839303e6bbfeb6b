# The two entry points: `make run` (GAME=kegway|tunnelix|tiltpile) and `make test`.
GAME  ?= kegway
BUILD ?= build
JOBS  ?= $(shell nproc)

.PHONY: run test build setup clean install uninstall

setup:
	@sh tools/setup.sh

build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD)/game && ./$(GAME) $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# A desktop install for the user: programs and data under $(PREFIX)/share,
# launchers in $(PREFIX)/bin, menu entries and icons.
PREFIX ?= $(HOME)/.local

install: build
	sh tools/install.sh install "$(PREFIX)" "$(BUILD)/game"

uninstall:
	sh tools/install.sh uninstall "$(PREFIX)"

clean:
	rm -rf $(BUILD)

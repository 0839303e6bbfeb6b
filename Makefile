# The two entry points: `make run` (GAME=kegway|tunnelix|tiltpile) and `make test`.
GAME  ?= kegway
BUILD ?= build
JOBS  ?= $(shell nproc)

.PHONY: run test build setup clean

setup:
	@sh tools/setup.sh

build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD)/game && ./$(GAME) $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD)

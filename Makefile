# The two entry points: `make run` (GAME=kegway|tunnelix|tiltpile) and `make test`.
GAME  ?= kegway
BUILD ?= build
JOBS  ?= $(shell nproc)

.PHONY: run test build setup clean fuzz

setup:
	@sh tools/setup.sh

build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD)/game && ./$(GAME) $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The fuzz targets, each for FUZZ_SECONDS (built only where clang++ is).
FUZZ_SECONDS ?= 60
fuzz: build
	cd $(BUILD) && FUZZ_SECONDS=$(FUZZ_SECONDS) ctest -L fuzz --output-on-failure \
		--timeout $$(( $(FUZZ_SECONDS) + 300 ))

clean:
	rm -rf $(BUILD)

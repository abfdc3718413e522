# The two commands: `make play` builds and starts the game, `make test` builds and runs every test.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: deps play test bench screenshots format clean

deps:
	@./scripts/deps.sh

play: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j$(JOBS) --target quillmoor
	./build/release/quillmoor $(ARGS)

test: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j$(JOBS)
	ctest --preset asan -j$(JOBS)

bench: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j$(JOBS)
	@for b in build/release/bench/bench_*; do [ -x "$$b" ] && "$$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true; done

screenshots: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j$(JOBS)
	./scripts/screenshots.sh build/release

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build

# The two commands: `make play` builds and starts the game, `make test` builds and runs every test.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: deps play test bench bench-window playthrough screenshots format clean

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

# Medians of five repetitions; the counters are the ratios of docs/benchmarks.md (budget_pct of
# the 66 ms tick, vs_memcpy, allocs_per_tick, ticks_per_second).
bench: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j$(JOBS)
	@for b in build/release/bench/bench_*; do [ -x "$$b" ] && "$$b" --benchmark_repetitions=5 \
	    --benchmark_report_aggregates_only=true --benchmark_counters_tabular=true | grep -v -E '_(mean|stddev|cv) '; done

# The windowed figures under Xvfb: start-up, idle CPU, peak memory, allocations a second per thread.
bench-window: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j$(JOBS) --target quillmoor
	./scripts/bench-window.sh build/release

# Every hero's campaign played through headless: one table of figures per class (docs/campaign.md).
playthrough: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j$(JOBS) --target quillmoor-playthrough
	@n=0; for c in warrior rogue huntress enchantress; do \
	    out=$$(./build/release/tools/playthrough/quillmoor-playthrough --class $$c) || { echo "$$out"; exit 1; }; \
	    [ $$n -eq 0 ] && echo "$$out" | head -1; n=1; echo "$$out" | sed '1d;$$d'; ends="$$ends$$(echo "$$out" | tail -1)\n"; \
	done; printf '%b' "$$ends"

screenshots: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j$(JOBS)
	./scripts/screenshots.sh build/release

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build

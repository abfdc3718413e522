# The two commands: `make play` builds and starts the game, `make test` builds and runs every test.
JOBS ?= $(shell nproc)
ARGS ?=

PREFIX ?= /usr/local

.PHONY: deps play install test bench bench-window playthrough playthrough-spread screenshots fuzz soak format clean web play-web bench-web

deps:
	@./scripts/deps.sh

play: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j$(JOBS) --target quillmoor
	./build/release/quillmoor $(ARGS)

# The game, its pack tool, desktop entry, icons, AppStream file and man pages under PREFIX.
install: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j$(JOBS) --target quillmoor quillmoor-pack
	cmake --install build/release --prefix $(PREFIX)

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

# Every hero's campaign played through headless, twice: taking every quest, then only each place's
# main path (--main-first); a table of figures for each (docs/campaign.md).
playthrough: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j$(JOBS) --target quillmoor-playthrough
	@for mode in "" --main-first; do \
	    if [ -z "$$mode" ]; then echo "Every quest:"; else echo; echo "The main path first ($$mode):"; fi; \
	    n=0; ends=""; for c in warrior rogue huntress enchantress; do \
	        out=$$(./build/release/tools/playthrough/quillmoor-playthrough --class $$c $$mode) || { echo "$$out"; exit 1; }; \
	        [ $$n -eq 0 ] && echo "$$out" | head -1; n=1; echo "$$out" | sed '1d;$$d'; ends="$$ends$$(echo "$$out" | tail -1)\n"; \
	    done; printf '%b' "$$ends"; \
	done

# The same from five start-up clocks per hero: the median and the spread of each place's figures.
playthrough-spread: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j$(JOBS) --target quillmoor-playthrough
	@./scripts/playthrough-spread.sh build/release

screenshots: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j$(JOBS)
	./scripts/screenshots.sh build/release

# Every fuzz target for FUZZ_SECONDS each (60 by default) on the libFuzzer build; figures in
# docs/reliability.md.
FUZZ_SECONDS ?= 60
fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j$(JOBS)
	FUZZ_SECONDS=$(FUZZ_SECONDS) ./scripts/fuzz.sh build/fuzz

# The monkey soak: SOAK_TICKS timer ticks of random input over every class and place (a million by
# default), the world checked after every tick; then the crash soak: CRASH_RUNS rounds of the game
# killed at random while it saves, alone and two copies on one folder. Figures in docs/reliability.md.
SOAK_TICKS ?= 1000000
SOAK_SEED ?= 1
CRASH_RUNS ?= 30
soak: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j$(JOBS) --target quillmoor-soak quillmoor
	./build/release/tools/soak/quillmoor-soak --ticks $(SOAK_TICKS) --seed $(SOAK_SEED)
	./build/release/tools/soak/quillmoor-soak crash --game build/release/quillmoor --runs $(CRASH_RUNS) --copies 1 --seed $(SOAK_SEED)
	./build/release/tools/soak/quillmoor-soak crash --game build/release/quillmoor --runs $(CRASH_RUNS) --copies 2 --seed $(SOAK_SEED)

# The game in the browser (docs/web.md): `make web` builds the page into build/web/, `make play-web`
# serves it on http://127.0.0.1:8080/; `make bench-web` measures its frame and idle CPU in Chromium.
web: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j$(JOBS) --target quillmoor_pack_file
	JOBS=$(JOBS) ./scripts/web.sh build build/release/quillmoor.pack

play-web: web
	./scripts/web.sh serve 8080

bench-web: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j$(JOBS) --target quillmoor quillmoor_pack_file
	JOBS=$(JOBS) ./scripts/web.sh bench build/release/quillmoor build/release/quillmoor.pack

format:
	clang-format-14 -i $$(git ls-files -- '*.cpp' '*.h' ':!:tests/format/misformatted/*')

clean:
	rm -rf build

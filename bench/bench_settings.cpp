// Reading the settings file before the window opens: the default file, and the worst shapes a
// hostile or broken file can take within the 32 KiB the reader accepts, each read or refused.
#include "platform/sdl/sdl_settings.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string repeated(const std::string& part, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += part;
    return out;
}

// The number is passed twice, so a pattern may use it once or twice; printf ignores an argument
// left over. A line holds at most 63 characters and a longer one would be cut.
std::string numbered(const char* pattern, int times) {
    std::string out;
    char line[64];
    for (int i = 0; i < times; ++i) {
        std::snprintf(line, sizeof line, pattern, i, i);
        out += line;
    }
    return out;
}

// The texts are built on the first call and kept, so a reference stays valid and building them is
// not timed. The second is 1000 x 32 + 15 = 32,015 bytes, just under the 32,768 allowed.
const std::string& shape(int which) {
    static const std::string shapes[] = {
        platform::sdl::defaultSettingsText(),
        "[keys]\nup = [" + repeated("\"Up\", \"W\", \"E\", \"R\", \"Page Up\", ", 1000) + "]\n",
        "[keys]\nup = " + repeated("[", 10000) + repeated("]", 10000) + "\n",
        "[keys]\nup = " + repeated("{a=", 4000) + "1" + repeated("}", 4000) + "\n",
        "[keys]\nup = [" + repeated("{a=1,b=[1,2]},", 2250) + "]\n",
        numbered("[a.t%d.x]\n", 1500) + numbered("[a.t%d.y]\n", 1300),
        repeated("[[a.b]]\nc.d = 1\n", 1800),
        "[keys]\n" + numbered("k%d = []\n", 3000),
        repeated("a.", 16000) + "b = 1\n",
    };
    return shapes[which];
}

// In the order of the texts in shape; a new shape needs an entry in both and a wider DenseRange.
const char* const kShapeNames[] = {
    "default_file", "5000_key_names",    "10000_nested_lists", "4000_nested_tables", "2250_inline_tables",
    "2800_headers", "1800_table_arrays", "3000_unknown_keys",  "16000_part_key",
};

void BM_ReadSettings(benchmark::State& state) {
    const std::string& text = shape(static_cast<int>(state.range(0)));
    state.SetLabel(kShapeNames[state.range(0)]);
    bool read = false;
    for (auto _ : state) {
        // Fresh for each iteration, so nothing read or refused before carries over.
        platform::sdl::PortSettings s;
        std::string error;
        read = platform::sdl::parseSettings(text, "settings.toml", s, &error);
        benchmark::DoNotOptimize(s);
    }
    // The text never changes, so the last result stands for the whole run: 1 read, 0 refused.
    state.counters["bytes"] = static_cast<double>(text.size());
    state.counters["read"] = read ? 1 : 0;
}
BENCHMARK(BM_ReadSettings)->DenseRange(0, 8)->Unit(benchmark::kMicrosecond);

} // namespace

// WAVE sounds from outside: the check must take or refuse any bytes without reading past them, and
// say why it refuses.
#include "model/resource_check.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    if (!checkWave({data, size}, &error) && error.empty()) std::abort();
    return 0;
}

// Counts heap allocations in test binaries, so tests can show that drawing a frame or running a
// tick allocates nothing. Replaces the global operator new; counting is switched on per scope.
#include "alloc_counter.h"

#include <cstdlib>
#include <new>

namespace {
thread_local long gCount = 0;
thread_local bool gCounting = false;
} // namespace

AllocationCounter::AllocationCounter() : start_(gCount) { gCounting = true; }
AllocationCounter::~AllocationCounter() { gCounting = false; }
long AllocationCounter::count() const { return gCount - start_; }

void* operator new(std::size_t size) {
    if (gCounting) ++gCount;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

// Every form of new and delete goes through the same counted pair, so none of them mismatches.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (gCounting) ++gCount;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

void* operator new(std::size_t size, std::align_val_t align) {
    if (gCounting) ++gCount;
    std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

// Counts heap allocations in test binaries, so tests can show that drawing a frame or running a
// tick allocates nothing. Replaces the global operator new; counting is switched on per scope.
#include "alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
thread_local long gCount = 0;
thread_local bool gCounting = false;
std::atomic<long> gAllCount{0};
std::atomic<int> gAllCounting{0};

void note() {
    if (gCounting) ++gCount;
    if (gAllCounting.load(std::memory_order_relaxed) != 0) gAllCount.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

AllocationCounter::AllocationCounter(Scope scope)
    : scope_(scope), start_(scope == Scope::ThisThread ? gCount : gAllCount.load()) {
    if (scope_ == Scope::ThisThread)
        gCounting = true;
    else
        gAllCounting.fetch_add(1);
}
AllocationCounter::~AllocationCounter() {
    if (scope_ == Scope::ThisThread)
        gCounting = false;
    else
        gAllCounting.fetch_sub(1);
}
long AllocationCounter::count() const {
    return (scope_ == Scope::ThisThread ? gCount : gAllCount.load()) - start_;
}

void* operator new(std::size_t size) {
    note();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

// Every form of new and delete goes through the same counted pair, so none of them mismatches.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    note();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

void* operator new(std::size_t size, std::align_val_t align) {
    note();
    std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return operator new(size, align);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

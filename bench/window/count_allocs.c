/* count_allocs: an LD_PRELOAD library that counts the heap allocations (malloc, calloc, realloc,
 * and so operator new) of every thread of a process. SIGUSR1 writes each thread's count so far,
 * one "TID COUNT" line each, to the file named by COUNT_ALLOCS_FILE; two writes some seconds apart
 * give the allocations a second per thread. For scripts/bench-window.sh. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <signal.h>
#include <stdatomic.h>
#include <stddef.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

extern void* __libc_malloc(size_t);
extern void* __libc_calloc(size_t, size_t);
extern void* __libc_realloc(void*, size_t);

#define MAX_THREADS 512
static struct {
    atomic_long tid;
    atomic_long count;
} threads[MAX_THREADS];
static atomic_int used;
static __thread int slot = -1;
static int out = -1;

static void count(void) {
    if (slot < 0) {
        int s = atomic_fetch_add(&used, 1);
        if (s >= MAX_THREADS) return;
        slot = s;
        atomic_store(&threads[s].tid, (long)syscall(SYS_gettid));
    }
    atomic_fetch_add_explicit(&threads[slot].count, 1, memory_order_relaxed);
}

void* malloc(size_t n) { count(); return __libc_malloc(n); }
void* calloc(size_t n, size_t size) { count(); return __libc_calloc(n, size); }
void* realloc(void* p, size_t n) { count(); return __libc_realloc(p, n); }

static int number(char* at, long v) {
    char digits[24];
    int n = 0, k = 0;
    do digits[n++] = (char)('0' + v % 10); while ((v /= 10) > 0);
    while (n > 0) at[k++] = digits[--n];
    return k;
}

static void report(int sig) {
    (void)sig;
    char line[64];
    int n = atomic_load(&used);
    if (n > MAX_THREADS) n = MAX_THREADS;
    for (int i = 0; i < n; ++i) {
        int k = number(line, atomic_load(&threads[i].tid));
        line[k++] = ' ';
        k += number(line + k, atomic_load(&threads[i].count));
        line[k++] = '\n';
        if (write(out, line, (size_t)k) < 0) return;
    }
    if (write(out, "end\n", 4) < 0) return;
}

__attribute__((constructor)) static void start(void) {
    const char* path = getenv("COUNT_ALLOCS_FILE");
    if (!path) return;
    out = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
    if (out >= 0) signal(SIGUSR1, report);
}

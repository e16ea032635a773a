// Pages for sample buffers on POSIX systems: anonymous mappings, grown without copying.
#include "audio/samplemem.h"

#include <sys/mman.h>

void *PagesAlloc(size_t bytes)
{
    void *p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

// The kernel moves the pages themselves, so a growing song is never copied.
void *PagesResize(void *p, size_t oldbytes, size_t newbytes)
{
    void *q = mremap(p, oldbytes, newbytes, MREMAP_MAYMOVE);
    return q == MAP_FAILED ? nullptr : q;
}

void PagesFree(void *p, size_t bytes)
{
    if (p) munmap(p, bytes);
}

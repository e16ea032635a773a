// Pages for sample buffers in the browser: the page's one heap, since WebAssembly's memory is
// never handed back to anyone and cannot be mapped.
#include "audio/samplemem.h"

#include <cstdlib>

void *PagesAlloc(size_t bytes)
{
    return calloc(1, bytes);
}

void *PagesResize(void *p, size_t, size_t newbytes)
{
    return realloc(p, newbytes);
}

void PagesFree(void *p, size_t)
{
    free(p);
}

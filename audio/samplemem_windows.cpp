// Pages for sample buffers on Windows: private committed memory from VirtualAlloc.
#include "audio/samplemem.h"

#include <cstring>
#include <windows.h>

void *PagesAlloc(size_t bytes)
{
    return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

// Windows cannot move pages to a new address, so a resize copies into fresh ones.
void *PagesResize(void *p, size_t oldbytes, size_t newbytes)
{
    void *q = PagesAlloc(newbytes);
    if (!q) return nullptr;
    std::memcpy(q, p, oldbytes < newbytes ? oldbytes : newbytes);
    PagesFree(p, oldbytes);
    return q;
}

void PagesFree(void *p, size_t)
{
    if (p) VirtualFree(p, 0, MEM_RELEASE);
}

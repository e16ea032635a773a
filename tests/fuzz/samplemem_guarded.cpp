// Sample pages for the fuzz targets: every buffer ends against a page no one may touch, so a
// decoder that writes or reads one sample too many, ours or a library's, faults at once.
#include "audio/samplemem.h"

#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

static const size_t pagesize = static_cast<size_t>(sysconf(_SC_PAGESIZE)); // the guard's size

// Whole pages for `bytes`, the guard page not counted.
static size_t Room(size_t bytes)
{
    return (bytes + pagesize - 1) / pagesize * pagesize;
}

void *PagesAlloc(size_t bytes)
{
    if (bytes == 0) return nullptr; // as mmap refuses it in the real allocator
    const size_t room = Room(bytes);
    void *base =
        mmap(nullptr, room + pagesize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) return nullptr;
    char *guard = static_cast<char *>(base) + room;
    if (mprotect(guard, pagesize, PROT_NONE) != 0) {
        munmap(base, room + pagesize);
        return nullptr;
    }
    return guard - bytes;
}

// Always moves, as the Windows allocator does, so a stale pointer faults too.
void *PagesResize(void *p, size_t oldbytes, size_t newbytes)
{
    void *q = PagesAlloc(newbytes);
    if (!q) return nullptr;
    std::memcpy(q, p, oldbytes < newbytes ? oldbytes : newbytes);
    PagesFree(p, oldbytes);
    return q;
}

void PagesFree(void *p, size_t bytes)
{
    if (!p) return;
    const size_t room = Room(bytes);
    munmap(static_cast<char *>(p) + bytes - room, room + pagesize);
}

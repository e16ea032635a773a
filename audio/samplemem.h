// Whole pages of memory for big sample buffers, handed back to the system as soon as they are
// freed: a freed sound's worth of heap would otherwise stay with the process.
// samplemem_posix.cpp serves Linux, samplemem_windows.cpp serves Windows.
#pragma once

#include <cstddef>

// `bytes` of zeroed room, or nullptr when there is none. Called by the decoders.
void *PagesAlloc(size_t bytes);

// The room at `p` grown or shrunk to `newbytes`, keeping what fits, moved if it must be; nullptr
// when there is no room, and `p` is then left as it was. Called by the decoders.
void *PagesResize(void *p, size_t oldbytes, size_t newbytes);

// Hands the room back; nullptr is ignored. Called by the decoders.
void PagesFree(void *p, size_t bytes);

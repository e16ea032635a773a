// The fuzz targets' inputs as files, for readers that take a path.
#pragma once

#include <cstddef>
#include <cstdint>

// Writes `size` bytes into this process's own input file, whose name ends in `extension`, and
// gives its path; the same file is written over by every call and removed at exit. nullptr when
// it cannot be written. Called by every fuzz target.
const char *InputFile(const uint8_t *data, size_t size, const char *extension);

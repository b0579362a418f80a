// The kit's file layer as the kit's loaders use it: image, sound and model
// files are read through it. A path is looked up first in an archive named
// after one of its directories, then as a loose file relative to the working
// directory (each component matched case-insensitively when the exact name
// does not exist).
#pragma once

#include <cstdint>
#include <vector>

// Reads the whole file; false when it is missing or unreadable.
bool ReadKitFile(const char* path, std::vector<uint8_t>* out);
// The key string of the game's archives.
void SetArchiveKey(const char* key);

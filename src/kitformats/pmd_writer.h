// Writes PMD model records as a PMD file: for test fixtures and tools.
// Parsing the written file gives the records back (text fields cut to
// their widths). The optional sections are written when the file has them:
// the English section when any of the three is present (flag 0 when only
// the later ones are), the toon names when they or physics are present.
#pragma once

#include <cstdint>
#include <vector>

#include "kitformats/pmd_format.h"

std::vector<uint8_t> PmdWriteFile(const PmdFile& file);

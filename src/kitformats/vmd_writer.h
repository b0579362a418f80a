// Writes VMD motion records as a VMD file: for test fixtures and tools.
// Bone and morph keys are written as given; the camera, light and shadow
// sections are written empty (their counts are not records), the IK section
// is left out.
#pragma once

#include <cstdint>
#include <vector>

#include "kitformats/vmd_format.h"

std::vector<uint8_t> VmdWriteFile(const VmdMotion& motion);

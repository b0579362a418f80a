// The file names a PMD material draws with: its colour texture and sphere
// map (both in the material's texture field) and the toon pictures its toon
// index may use.
#pragma once

#include <string>
#include <vector>

#include "kitformats/model_base.h"
#include "kitformats/pmd_format.h"

struct PmdTextureNames {
  std::string colour;                      // "" none
  std::string sphere;                      // "" none
  SphereBlend blend = SphereBlend::kNone;  // by the sphere map's extension
};

// Splits a texture field at its '*': "colour.bmp*sphere.sph", or a single
// name that is either a colour texture or a sphere map ("x.spa"). A part
// ending in ".sph" (multiplied) or ".spa" (added), in any letter case, is the
// sphere map, the first other non-empty part the colour texture; of several
// of a kind the first counts.
PmdTextureNames SplitPmdTextureField(const std::string& field);

// The toon pictures a material's toon index may use, in the order to try
// them in the model's directory: the model's own name for that index (when
// it has one), then the stock name "toon01.bmp".."toon10.bmp" (once). Empty
// for kPmdNoToon or an index out of range.
std::vector<std::string> PmdToonCandidates(const PmdFile& file, int toon);

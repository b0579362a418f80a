/*
 * Turns a PMD material's texture field and toon index into file names. The field is split at each
 * '*' and each part is classed by its extension. A toon index yields the names to try, in order.
 */
#include "kitformats/pmd_materials.h"

#include <cctype>

namespace {

// ".sph" or ".spa" at the end of a name (any case), else kNone.
SphereBlend SphereBlendOf(const std::string& name) {
  // Names too short for a four-character extension give kNone. "X.SPA" lowercases to ".spa" and
  // gives kAdd.
  if (name.size() < 4) return SphereBlend::kNone;
  std::string ext = name.substr(name.size() - 4);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == ".sph") return SphereBlend::kMultiply;
  if (ext == ".spa") return SphereBlend::kAdd;
  return SphereBlend::kNone;
}

}  // namespace

PmdTextureNames SplitPmdTextureField(const std::string& field) {
  PmdTextureNames out;
  size_t start = 0;
  // The <= bound lets an empty field, or one ending in '*', yield a last empty part, which sets
  // nothing. "a.bmp*b.sph" gives colour "a.bmp" and sphere "b.sph" with kMultiply.
  while (start <= field.size()) {
    const size_t star = field.find('*', start);
    const std::string part = field.substr(start, star == std::string::npos ? std::string::npos : star - start);
    const SphereBlend blend = SphereBlendOf(part);
    if (blend != SphereBlend::kNone) {
      if (out.sphere.empty()) {
        out.sphere = part;
        out.blend = blend;
      }
    } else if (!part.empty() && out.colour.empty()) {
      out.colour = part;
    }
    if (star == std::string::npos) break;
    start = star + 1;
  }
  return out;
}

std::vector<std::string> PmdToonCandidates(const PmdFile& file, int toon) {
  std::vector<std::string> names;
  if (toon < 0 || toon >= kPmdToonTextureCount) return names;
  const std::string& own = file.toonNames[static_cast<size_t>(toon)];
  const std::string stock = PmdDefaultToonName(toon);
  if (!own.empty()) names.push_back(own);
  // A model whose own name equals the stock one lists it once.
  if (own != stock) names.push_back(stock);
  return names;
}

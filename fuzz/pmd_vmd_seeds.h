// Seeds of pmd_vmd_fuzz: the fixture model and motion made by our own
// writers, whole and without their optional sections.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../tests/kitformats/pmd_fixture.h"

inline void WritePmdVmdSeeds(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  std::vector<std::vector<uint8_t>> seeds;
  PmdFile model = pmdtest::SmallModel();
  seeds.push_back(PmdWriteFile(model));
  model.hasPhysics = model.hasToonNames = model.hasEnglish = false;
  seeds.push_back(PmdWriteFile(model));
  VmdMotion motion = pmdtest::SmallMotion();
  seeds.push_back(VmdWriteFile(motion));
  motion.oldSignature = true;
  seeds.push_back(VmdWriteFile(motion));
  for (size_t i = 0; i < seeds.size(); ++i) {
    std::FILE* f = std::fopen((dir / ("seed" + std::to_string(i))).c_str(), "wb");
    if (!f) continue;
    std::fwrite(seeds[i].data(), 1, seeds[i].size(), f);
    std::fclose(f);
  }
}

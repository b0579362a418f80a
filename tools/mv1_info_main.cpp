// qv_mv1_info FILE...: reads each MV1 model file and prints what it holds
// (or why it does not load), to check model files outside the game.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "kitformats/mv1_reader.h"

namespace {

int Report(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::printf("%s: cannot open\n", path);
    return 1;
  }
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ModelReadRequest request;
  request.image = bytes.data();
  request.size = bytes.size();
  request.path = path;
  ModelBase m;
  const Mv1ReadResult r = Mv1Reader(request, &m);
  if (r.status == Mv1Status::kNotMv1) {
    std::printf("%s: not an MV1 file\n", path);
    return 1;
  }
  if (r.status != Mv1Status::kOk) {
    std::printf("%s: not loaded: %s %s\n", path, r.message.c_str(), r.textureName.c_str());
    return 1;
  }
  std::printf("%s: %zu frames, %zu meshes, %zu triangle lists, %zu faces, %zu positions, %zu normals\n", path,
              m.frames.size(), m.meshes.size(), m.triangleLists.size(), m.faces.size(), m.positions.size(),
              m.normals.size());
  std::printf("  %zu materials, %zu textures, %zu lights, %zu skin bones, %zu shape frames, %zu rigid bodies\n",
              m.materials.size(), m.textures.size(), m.lights.size(), m.skinBones.size(), m.shapeFrames.size(),
              m.rigidBodies.size());
  std::printf("  %zu animation sets, %zu animations, %zu key sets, %zu keys\n", m.animationSets.size(),
              m.animations.size(), m.keySets.size(), m.keyTimes.size());
  for (const ModelTexture& t : m.textures) std::printf("  texture %s: %s %s\n", t.name.c_str(), t.colourFile.c_str(), t.alphaFile.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: qv_mv1_info FILE...\n");
    return 2;
  }
  int failures = 0;
  for (int i = 1; i < argc; ++i) failures += Report(argv[i]);
  return failures ? 1 : 0;
}

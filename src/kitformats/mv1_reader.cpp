/*
 * Turns a decoded MV1 image into a ModelBase. Mv1Reader expands the compressed file, and
 * Mv1ReadImage runs a fixed chain of stages that all share one Mv1Load: the image, its size, the
 * model being filled, one Mv1List per record kind, and the result. WalkLists runs first and maps
 * every record's offset to its index. Each later stage turns stored offsets into indices through
 * Ref or Consecutive, and rejects any reference that doesn't land on a known record. The first
 * failing stage stops the chain, and the output is reset to an empty model.
 */
#include "kitformats/mv1_reader.h"

#include <cstring>

#include "kitformats/mv1_reader_internal.h"

// Converts a record offset into the record's index using the map WalkLists built. Only offsets
// that start a walked record are found; 0 means none and gives -1.
bool Mv1Load::Ref(const Mv1List& list, uint32_t offset, int* out, const char* what) {
  if (offset == 0) {
    *out = -1;
    return true;
  }
  const auto it = list.index.find(offset);
  if (it == list.index.end()) return Fail(std::string("reference to a missing ") + what);
  *out = it->second;
  return true;
}

// For fixed-stride arrays, offset must equal first + i * stride with i < count. Example: first
// 1000, stride 84, count 3 maps 1168 to 2 and rejects 1100.
bool Mv1Load::Consecutive(uint32_t first, uint32_t stride, uint32_t count, uint32_t offset, int* out,
                          const char* what) {
  if (offset == 0) {
    *out = -1;
    return true;
  }
  // The stride check comes first, so the modulo never divides by zero.
  if (stride == 0 || offset < first || (offset - first) % stride != 0 || (offset - first) / stride >= count) {
    return Fail(std::string("reference to a missing ") + what);
  }
  *out = static_cast<int>((offset - first) / stride);
  return true;
}

// A name must start inside the string block and end with a NUL before the block ends. ReadTables
// checks that the block lies in the image.
bool Mv1Load::Text(uint32_t offset, std::string* out, const char* what) {
  out->clear();
  if (offset == 0) return true;
  // Summed in 64 bits, so a large block size cannot wrap the end.
  const uint64_t start = Header(kHwStringOffset);
  const uint64_t end = start + Header(kHwStringSize);
  if (offset < start || offset >= end) return Fail(std::string(what) + " name outside the string block");
  // The search never runs past the block's end.
  const void* nul = std::memchr(image + offset, 0, end - offset);
  if (!nul) return Fail(std::string(what) + " name runs past the string block");
  out->assign(reinterpret_cast<const char*>(image + offset), static_cast<const uint8_t*>(nul) - (image + offset));
  return true;
}

// Follows the chain of records through word 1 from first, for exactly count records. Fills offsets
// by record index, order by chain position, and index from offset to index. With indexWord -1, the
// chain position is the index.
bool Mv1WalkList(Mv1Load* load, uint32_t count, uint32_t first, uint32_t bytes, int indexWord, const char* what,
                 Mv1List* list) {
  const std::string name(what);
  if (count == 0) return true;
  // Bounds count by the records of this size the image could hold, before any allocation.
  if (count > load->size / bytes) return load->Fail(name + " count too large");
  list->offsets.assign(count, 0);
  list->order.reserve(count);
  list->index.reserve(count);
  std::vector<uint8_t> used(count, 0);
  uint32_t at = first;
  for (uint32_t i = 0; i < count; ++i) {
    if (at == 0) return load->Fail(name + " list ends before its count");
    if (!load->Has(at, bytes)) return load->Fail(name + " record outside the file");
    // Meeting an offset already seen means the chain loops.
    if (list->index.count(at)) return load->Fail(name + " list loops");
    const uint32_t index = indexWord < 0 ? i : load->Word(at, indexWord);
    // Each index must be below count and appear only once, so offsets ends up fully filled.
    if (index >= count || used[index]) return load->Fail(name + " index out of range or repeated");
    used[index] = 1;
    list->offsets[index] = at;
    list->order.push_back(at);
    list->index.emplace(at, static_cast<int>(index));
    at = load->Word(at, 1);
  }
  // The chain must end exactly after count records.
  if (at != 0) return load->Fail(name + " list runs past its count");
  return true;
}

namespace {

// A zero size leaves out empty; otherwise the whole block must lie in the image.
bool CopyBlock(Mv1Load* load, int sizeWord, int offsetWord, std::vector<uint8_t>* out, const char* what) {
  const uint32_t size = load->Header(sizeWord);
  const uint32_t offset = load->Header(offsetWord);
  if (size == 0) return true;
  if (offset == 0 || !load->Has(offset, size)) return load->Fail(std::string(what) + " outside the file");
  out->assign(load->image + offset, load->image + offset + size);
  return true;
}

// A pointer into a raw block: its offset from the block's start, or -1.
bool RawOffset(Mv1Load* load, uint32_t offset, int sizeWord, int offsetWord, int64_t* out) {
  if (offset == 0) {
    *out = -1;
    return true;
  }
  const uint32_t start = load->Header(offsetWord);
  const uint32_t size = load->Header(sizeWord);
  if (offset < start || offset - start > size) return load->Fail("frame points outside a raw block");
  *out = offset - start;
  return true;
}

// Validates and copies the shared tables that frames and bones refer to, so it must run before
// ReadFrames and ReadLightsAndBones.
bool ReadTables(Mv1Load* load) {
  ModelBase& m = *load->model;
  const uint32_t strings = load->Header(kHwStringOffset);
  if (load->Header(kHwStringSize) && (strings == 0 || !load->Has(strings, load->Header(kHwStringSize)))) {
    return load->Fail("string block outside the file");
  }
  if (!CopyBlock(load, kHwRawASize, kHwRawAOffset, &m.rawA, "raw block A")) return false;
  if (!CopyBlock(load, kHwRawBSize, kHwRawBOffset, &m.rawB, "raw block B")) return false;

  const uint32_t skinCount = load->Header(kHwSkinBoneCount);
  const uint32_t firstSkin = load->Header(kHwFirstSkinBone);
  // Only the array's extent is checked here. ReadLightsAndBones reads the records.
  if (skinCount && (firstSkin == 0 || !load->Has(firstSkin, uint64_t{skinCount} * kMv1SkinBoneBytes))) {
    return load->Fail("skin bones outside the file");
  }

  const uint32_t useCount = load->Header(kHwBoneUseCount);
  const uint32_t useOffset = load->Header(kHwBoneUseOffset);
  if (useCount) {
    if (useOffset == 0 || !load->Has(useOffset, uint64_t{useCount} * kMv1BoneUseBytes)) {
      return load->Fail("bone-use table outside the file");
    }
    m.boneUse.resize(useCount);
    for (uint32_t i = 0; i < useCount; ++i) {
      // Each bone-use entry is two words: frame, then slot.
      m.boneUse[i].frame = static_cast<int32_t>(load->Word(useOffset + 8 * i, 0));
      m.boneUse[i].slot = static_cast<int32_t>(load->Word(useOffset + 8 * i, 1));
    }
  }

  const uint32_t listCount = load->Header(kHwBoneListCount);
  const uint32_t listOffset = load->Header(kHwBoneListOffset);
  if (listCount) {
    if (listOffset == 0 || !load->Has(listOffset, uint64_t{listCount} * 4)) {
      return load->Fail("skin-bone reference table outside the file");
    }
    m.boneList.resize(listCount);
    for (uint32_t i = 0; i < listCount; ++i) {
      // Each entry is a skin-bone record offset, turned into an index; an entry of 0 becomes -1.
      if (!load->Consecutive(firstSkin, kMv1SkinBoneBytes, skinCount, load->Word(listOffset, i), &m.boneList[i],
                             "skin bone")) {
        return false;
      }
    }
  }
  return true;
}

bool WalkLists(Mv1Load* load) {
  struct ListSpec {
    int countWord;
    int firstWord;
    uint32_t bytes;
    int indexWord;
    const char* what;
    Mv1List* list;
  };
  // indexWord is the word holding a record's own index: 3 for most kinds, 2 for meshes and
  // triangle lists, and the chain position (-1) for textures.
  const ListSpec specs[] = {
      {kHwFrameCount, kHwFirstFrame, kMv1FrameBytes, 3, "frame", &load->frames},
      {kHwMaterialCount, kHwFirstMaterial, kMv1MaterialBytes, 3, "material", &load->materials},
      {kHwTextureCount, kHwFirstTexture, kMv1TextureBytes, -1, "texture", &load->textures},
      {kHwMeshCount, kHwFirstMesh, kMv1MeshBytes, 2, "mesh", &load->meshes},
      {kHwLightCount, kHwFirstLight, kMv1LightBytes, 3, "light", &load->lights},
      {kHwListCount, kHwFirstList, kMv1ListBytes, 2, "triangle list", &load->lists},
      {kHwAnimationSetCount, kHwFirstAnimationSet, kMv1AnimationSetBytes, 3, "animation set", &load->animationSets},
  };
  for (const ListSpec& s : specs) {
    if (!Mv1WalkList(load, load->Header(s.countWord), load->Header(s.firstWord), s.bytes, s.indexWord, s.what,
                     s.list)) {
      return false;
    }
  }
  const uint32_t shape = load->Header(kHwShapeBlock);
  if (shape) {
    if (!load->Has(shape, kMv1ShapeBlockBytes)) return load->Fail("shape block outside the file");
    // Shape block words 2–3 and 4–5 hold the count and first offset of the shape-frame and
    // shape-mesh chains.
    if (!Mv1WalkList(load, load->Word(shape, 2), load->Word(shape, 3), kMv1ShapeFrameBytes, 3, "shape frame",
                     &load->shapeFrames) ||
        !Mv1WalkList(load, load->Word(shape, 4), load->Word(shape, 5), kMv1ShapeMeshBytes, 2, "shape mesh",
                     &load->shapeMeshes)) {
      return false;
    }
  }
  const uint32_t physics = load->Header(kHwPhysicsBlock);
  if (physics) {
    if (!load->Has(physics, kMv1PhysicsBlockBytes)) return load->Fail("physics block outside the file");
    // Physics block words 1–2 and 3–4 hold the count and first offset of the rigid-body and joint
    // chains.
    if (!Mv1WalkList(load, load->Word(physics, 1), load->Word(physics, 2), kMv1RigidBodyBytes, 3, "rigid body",
                     &load->bodies) ||
        !Mv1WalkList(load, load->Word(physics, 3), load->Word(physics, 4), kMv1JointBytes, 3, "joint", &load->joints)) {
      return false;
    }
  }
  return true;
}

// True when following `link` from any frame reaches -1 (no cycle). Each
// frame has one link, so a walk that meets a frame of its own walk loops.
bool ChainsEnd(const std::vector<ModelFrame>& frames, int ModelFrame::*link) {
  // Marks each frame once, so the check takes time linear in the frames. Reaching a frame marked
  // by an earlier walk proves an ending. Example: after 0→1→2→-1, a walk from 3 to 1 stops at a
  // mark of walk 0 and passes; a walk 4→5→4 meets its own mark and fails.
  std::vector<int> walk(frames.size(), -1);  // the walk that first visited each frame
  for (size_t start = 0; start < frames.size(); ++start) {
    int f = static_cast<int>(start);
    while (f >= 0 && walk[f] < 0) {
      walk[f] = static_cast<int>(start);
      f = frames[f].*link;
    }
    if (f >= 0 && walk[f] == static_cast<int>(start)) return false;
  }
  return true;
}

// Frame records (their vertex data is read by Mv1ReadFrameVertices).
bool ReadFrames(Mv1Load* load) {
  ModelBase& m = *load->model;
  const int count = static_cast<int>(load->frames.offsets.size());
  m.frames.resize(count);
  const uint32_t skinCount = load->Header(kHwSkinBoneCount);
  const uint32_t firstSkin = load->Header(kHwFirstSkinBone);
  for (int i = 0; i < count; ++i) {
    const uint32_t r = load->frames.offsets[i];
    ModelFrame& f = m.frames[i];
    if (!load->Text(load->Word(r, 2), &f.name, "frame")) return false;
    // Kept verbatim for the writer.
    const int keptWords[8] = {4, 6, 7, 8, 10, 11, 12, 13};
    for (int k = 0; k < 8; ++k) f.words[k] = load->Word(r, keptWords[k]);
    for (int k = 0; k < 4; ++k) f.moreWords[k] = load->Word(r, 34 + k);
    if (!RawOffset(load, load->Word(r, 5), kHwRawASize, kHwRawAOffset, &f.rawAOffset) ||
        !RawOffset(load, load->Word(r, 9), kHwRawBSize, kHwRawBOffset, &f.rawBOffset)) {
      return false;
    }
    // The five hierarchy links are frame offsets, turned into indices (0 gives -1).
    int* links[5] = {&f.parent, &f.firstChild, &f.lastChild, &f.previousSibling, &f.nextSibling};
    for (int k = 0; k < 5; ++k) {
      if (!load->Ref(load->frames, load->Word(r, 14 + k), links[k], "frame")) return false;
    }
    f.translation = Vector3{load->Float(r, 19), load->Float(r, 20), load->Float(r, 21)};
    f.scale = Vector3{load->Float(r, 22), load->Float(r, 23), load->Float(r, 24)};
    f.rotation = Vector3{load->Float(r, 25), load->Float(r, 26), load->Float(r, 27)};
    f.rotationOrder = static_cast<int>(load->Word(r, 28));
    for (int k = 0; k < 4; ++k) f.quaternion[k] = load->Float(r, 29 + k);
    f.flags = load->Word(r, 33);
    // Bit 1 of the flags sets marked.
    f.marked = (f.flags & 2) != 0;
    int firstMesh = -1;
    if (!load->Ref(load->meshes, load->Word(r, 38), &firstMesh, "mesh")) return false;
    const uint32_t meshCount = load->Word(r, 39);
    // Compared as count > size - first, so first + count cannot overflow.
    if (meshCount && (firstMesh < 0 || meshCount > load->meshes.offsets.size() - firstMesh)) {
      return load->Fail("frame meshes past the mesh count");
    }
    f.firstMesh = firstMesh;
    f.meshCount = static_cast<int>(meshCount);
    if (!load->Consecutive(firstSkin, kMv1SkinBoneBytes, skinCount, load->Word(r, 40), &f.skinBone, "skin bone")) {
      return false;
    }
    const uint32_t listCount = load->Word(r, 41);
    if (listCount) {
      int first = -1;
      // The bone list is an array of 4-byte entries at kHwBoneListOffset, already filled into
      // m.boneList by ReadTables, and the frame's range must lie within it.
      if (!load->Consecutive(load->Header(kHwBoneListOffset), 4, load->Header(kHwBoneListCount), load->Word(r, 42),
                             &first, "skin-bone reference") ||
          first < 0 || listCount > m.boneList.size() - first) {
        return load->Fail("frame bone list outside the skin-bone reference table");
      }
      f.boneListFirst = first;
      f.boneListCount = static_cast<int>(listCount);
    }
    if (!load->Ref(load->lights, load->Word(r, 43), &f.light, "light")) return false;
    f.vertexFormat = load->Word(r, 44);
    f.vertexFloat = load->Float(r, 45);
    f.computeNormals = load->Word(r, 46) != 0;
    // The shape pair is 8 bytes: a count, then the offset of the first shape frame.
    const uint32_t shapePair = load->Word(r, 54);
    if (shapePair) {
      if (!load->Has(shapePair, 8)) return load->Fail("frame shape pair outside the file");
      const uint32_t n = load->Word(shapePair, 0);
      int first = -1;
      if (!load->Ref(load->shapeFrames, load->Word(shapePair, 1), &first, "shape frame")) return false;
      if (n && (first < 0 || n > load->shapeFrames.offsets.size() - first)) {
        return load->Fail("frame shapes past the shape-frame count");
      }
      f.shapeCount = static_cast<int>(n);
      f.firstShapeFrame = first;
    }
  }
  if (!load->Ref(load->frames, load->Header(kHwFirstTopLevel), &m.firstTopLevel, "frame") ||
      !load->Ref(load->frames, load->Header(kHwLastTopLevel), &m.lastTopLevel, "frame")) {
    return false;
  }
  // The top-level count may not exceed the frame count.
  if (load->Header(kHwTopLevelCount) > static_cast<uint32_t>(count)) return load->Fail("too many top-level frames");
  m.topLevelCount = static_cast<int>(load->Header(kHwTopLevelCount));
  // Sibling chains must end (child lists are walked through them), and so
  // must parent chains (ComputeBindPose walks those).
  if (!ChainsEnd(m.frames, &ModelFrame::nextSibling) || !ChainsEnd(m.frames, &ModelFrame::previousSibling)) {
    return load->Fail("frame sibling links loop");
  }
  // A false here is reported as a parent-link loop.
  if (!ComputeBindPose(&m)) return load->Fail("frame parent links loop");
  return true;
}

bool ReadTextures(Mv1Load* load, const ModelReadRequest& request) {
  ModelBase& m = *load->model;
  const size_t count = load->textures.offsets.size();
  m.textures.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const uint32_t r = load->textures.offsets[i];
    ModelTexture& t = m.textures[i];
    if (!load->Text(load->Word(r, 2), &t.name, "texture") ||
        !load->Text(load->Word(r, 4), &t.colourFile, "texture colour") ||
        !load->Text(load->Word(r, 5), &t.alphaFile, "texture alpha")) {
      return false;
    }
    t.loaderInt = static_cast<int32_t>(load->Word(r, 6));
    t.loaderFloat = load->Float(r, 7);
    t.addressU = static_cast<int32_t>(load->Word(r, 8));
    t.addressV = static_cast<int32_t>(load->Word(r, 9));
    t.filter = static_cast<int32_t>(load->Word(r, 10));
    t.flags = load->Word(r, 13);
    // Both paths are resolved against the model's directory. If the colour path fails, the alpha
    // path is not resolved.
    const bool contained = ResolveModelPath(m.directory, t.colourFile, &t.colourPath) &&
                           ResolveModelPath(m.directory, t.alphaFile, &t.alphaPath);
    // The optional loader callback is asked for each texture. A false from it, or a path that
    // fails to resolve, stops the read with kTextureFailed and the texture's name.
    if (!contained || (request.loadTexture && !request.loadTexture(request.textureContext, t, request.textureFlag))) {
      load->result.status = Mv1Status::kTextureFailed;
      load->result.message = contained ? "texture not loaded" : "texture path leaves the model's directory";
      load->result.textureName = t.name;
      return false;
    }
  }
  return true;
}

bool ReadMaterials(Mv1Load* load) {
  ModelBase& m = *load->model;
  const size_t count = load->materials.offsets.size();
  m.materials.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const uint32_t r = load->materials.offsets[i];
    ModelMaterial& mat = m.materials[i];
    if (!load->Text(load->Word(r, 2), &mat.name, "material")) return false;
    ColorF* colours[4] = {&mat.diffuse, &mat.ambient, &mat.specular, &mat.emissive};
    // Four RGBA groups at words 4–19: diffuse, ambient, specular, emissive.
    for (int c = 0; c < 4; ++c) {
      *colours[c] = ColorF{load->Float(r, 4 + 4 * c), load->Float(r, 5 + 4 * c), load->Float(r, 6 + 4 * c),
                           load->Float(r, 7 + 4 * c)};
    }
    mat.power = load->Float(r, 20);
    for (int l = 0; l < kMv1LayerLists; ++l) {
      const uint32_t layers = load->Word(r, kMv1LayerCountWord[l]);
      if (layers > kMv1MaxLayers) return load->Fail("material has too many texture layers");
      mat.layers[l].resize(layers);
      for (uint32_t k = 0; k < layers; ++k) {
        // Each layer is six words after its list's count word, and only the first two are kept.
        // Example: layer 2 of list 1 starts at word 71 + 1 + 12 = 84.
        const int w = kMv1LayerCountWord[l] + 1 + 6 * static_cast<int>(k);
        mat.layers[l][k].texture = static_cast<int32_t>(load->Word(r, w));
        mat.layers[l][k].blend = static_cast<int32_t>(load->Word(r, w + 1));
      }
    }
    for (int k = 0; k < 5; ++k) mat.words[k] = load->Word(r, 169 + k);
    // The toon settings live in a separate 11-word record.
    const uint32_t toon = load->Word(r, kMv1MaterialToonWord);
    if (toon) {
      if (!load->Has(toon, kMv1ToonBytes)) return load->Fail("toon settings outside the file");
      mat.hasToon = true;
      mat.toon.type = static_cast<int>(load->Word(toon, 0));
      for (int k = 0; k < 4; ++k) mat.toon.ints[k] = static_cast<int32_t>(load->Word(toon, 1 + k));
      mat.toon.value = load->Float(toon, 5);
      mat.toon.colour = ColorF{load->Float(toon, 6), load->Float(toon, 7), load->Float(toon, 8), load->Float(toon, 9)};
      mat.toon.value2 = load->Float(toon, 10);
    }
  }
  return true;
}

bool ReadLightsAndBones(Mv1Load* load) {
  ModelBase& m = *load->model;
  m.lights.resize(load->lights.offsets.size());
  for (size_t i = 0; i < m.lights.size(); ++i) {
    const uint32_t r = load->lights.offsets[i];
    if (!load->Text(load->Word(r, 2), &m.lights[i].name, "light")) return false;
    for (int k = 0; k < 15; ++k) m.lights[i].ints[k] = static_cast<int32_t>(load->Word(r, 3 + k));
    for (int k = 0; k < 7; ++k) m.lights[i].floats[k] = load->Float(r, 18 + k);
  }
  const uint32_t skinCount = load->Header(kHwSkinBoneCount);
  const uint32_t firstSkin = load->Header(kHwFirstSkinBone);
  const uint32_t useOffset = load->Header(kHwBoneUseOffset);
  m.skinBones.resize(skinCount);
  for (uint32_t i = 0; i < skinCount; ++i) {
    // Records sit at a fixed stride. ReadTables has already checked that the whole array lies in
    // the image.
    const uint32_t r = firstSkin + i * kMv1SkinBoneBytes;
    SkinBone& b = m.skinBones[i];
    b.frame = static_cast<int>(load->Word(r, 3));
    // Frames are read before this, so the frame index can be checked against them.
    if (load->Word(r, 3) >= m.frames.size()) return load->Fail("skin bone names a missing frame");
    b.offset = Matrix4{};
    // Stored as 4 rows by 3 columns at words 4–15. The fourth column is not stored, and [3][3] is
    // set to 1.
    for (int row = 0; row < 4; ++row) {
      for (int col = 0; col < 3; ++col) b.offset.m[row][col] = load->Float(r, 4 + 3 * row + col);
    }
    b.offset.m[3][3] = 1.0f;
    const uint32_t uses = load->Word(r, 16);
    b.word = load->Word(r, 17);
    if (uses) {
      int first = -1;
      // The range of uses must lie within the bone-use table.
      if (!load->Consecutive(useOffset, kMv1BoneUseBytes, static_cast<uint32_t>(m.boneUse.size()), load->Word(r, 18),
                             &first, "bone-use entry") ||
          first < 0 || uses > m.boneUse.size() - first) {
        return load->Fail("skin bone uses past the bone-use table");
      }
      b.useFirst = first;
      b.useCount = static_cast<int>(uses);
    }
  }
  return true;
}

bool ReadShapes(Mv1Load* load) {
  ModelBase& m = *load->model;
  const uint32_t block = load->Header(kHwShapeBlock);
  if (!block) return true;
  m.hasShapes = true;
  m.shapeWords = {load->Word(block, 10), load->Word(block, 12), load->Word(block, 13), load->Word(block, 14),
                  load->Word(block, 15)};
  // Word 6 caps the sum of all shape meshes' vertex counts; word 11 is the distance between shape
  // vertices.
  const uint32_t total = load->Word(block, 6);
  const uint32_t stride = load->Word(block, 11);
  m.shapeFrames.resize(load->shapeFrames.offsets.size());
  for (size_t i = 0; i < m.shapeFrames.size(); ++i) {
    const uint32_t r = load->shapeFrames.offsets[i];
    ShapeFrame& s = m.shapeFrames[i];
    if (!load->Text(load->Word(r, 2), &s.name, "shape frame") ||
        !load->Ref(load->frames, load->Word(r, 4), &s.frame, "frame") ||
        !load->Ref(load->shapeMeshes, load->Word(r, 6), &s.firstMesh, "shape mesh")) {
      return false;
    }
    const uint32_t n = load->Word(r, 5);
    if (n && (s.firstMesh < 0 || n > load->shapeMeshes.offsets.size() - s.firstMesh)) {
      return load->Fail("shape frame meshes past the shape-mesh count");
    }
    s.meshCount = static_cast<int>(n);
  }
  m.shapeMeshes.resize(load->shapeMeshes.offsets.size());
  uint64_t used = 0;
  for (size_t i = 0; i < m.shapeMeshes.size(); ++i) {
    const uint32_t r = load->shapeMeshes.offsets[i];
    ShapeMesh& s = m.shapeMeshes[i];
    if (!load->Ref(load->meshes, load->Word(r, 3), &s.mesh, "mesh")) return false;
    const uint32_t n = load->Word(r, 5);
    const uint32_t at = load->Word(r, 6);
    used += n;
    if (used > total) return load->Fail("shape vertices past the block's total");
    if (n &&
        (stride < kMv1ShapeVertexBytes || at == 0 || !load->Has(at, uint64_t{n - 1} * stride + kMv1ShapeVertexBytes))) {
      return load->Fail("shape vertices outside the file");
    }
    s.vertexFirst = static_cast<int>(m.shapeVertices.size());
    s.vertexCount = static_cast<int>(n);
    for (uint32_t k = 0; k < n; ++k) {
      const uint32_t v = at + k * stride;
      // A shape vertex is one word followed by two float triples.
      m.shapeVertices.push_back(ShapeVertex{load->Word(v, 0),
                                            Vector3{load->Float(v, 1), load->Float(v, 2), load->Float(v, 3)},
                                            Vector3{load->Float(v, 4), load->Float(v, 5), load->Float(v, 6)}});
    }
  }
  return true;
}

bool ReadPhysics(Mv1Load* load) {
  ModelBase& m = *load->model;
  const uint32_t block = load->Header(kHwPhysicsBlock);
  if (!block) return true;
  m.hasPhysics = true;
  // Word 0 of the physics block is the gravity value.
  m.gravity = load->Float(block, 0);
  m.rigidBodies.resize(load->bodies.offsets.size());
  for (size_t i = 0; i < m.rigidBodies.size(); ++i) {
    const uint32_t r = load->bodies.offsets[i];
    RigidBody& b = m.rigidBodies[i];
    if (!load->Text(load->Word(r, 2), &b.name, "rigid body") ||
        !load->Ref(load->frames, load->Word(r, 4), &b.frame, "frame")) {
      return false;
    }
    for (int k = 0; k < 3; ++k) b.ints1[k] = static_cast<int32_t>(load->Word(r, 5 + k));
    for (int k = 0; k < 3; ++k) b.floats1[k] = load->Float(r, 8 + k);
    for (int k = 0; k < 6; ++k) b.ints2[k] = static_cast<int32_t>(load->Word(r, 11 + k));
    for (int k = 0; k < 5; ++k) b.floats2[k] = load->Float(r, 17 + k);
    for (int k = 0; k < 2; ++k) b.ints3[k] = static_cast<int32_t>(load->Word(r, 22 + k));
  }
  m.joints.resize(load->joints.offsets.size());
  for (size_t i = 0; i < m.joints.size(); ++i) {
    const uint32_t r = load->joints.offsets[i];
    PhysicsJoint& j = m.joints[i];
    // Joints name their two bodies by record offset, resolved through the rigid-body list.
    if (!load->Text(load->Word(r, 2), &j.name, "joint") ||
        !load->Ref(load->bodies, load->Word(r, 4), &j.bodyA, "rigid body") ||
        !load->Ref(load->bodies, load->Word(r, 5), &j.bodyB, "rigid body")) {
      return false;
    }
    for (int k = 0; k < 24; ++k) j.words[k] = load->Word(r, 6 + k);
  }
  return true;
}

}  // namespace

std::string Mv1ModelDirectory(const std::string& directory) {
  // Appends '/' unless the path is empty or already ends in a separator. Example: "models" becomes
  // "models/".
  if (directory.empty() || directory.back() == '/' || directory.back() == '\\') return directory;
  return directory + "/";
}

Mv1ReadResult Mv1ReadImage(const uint8_t* image, size_t size, const ModelReadRequest& request, ModelBase* out) {
  *out = ModelBase{};
  Mv1Load load;
  load.image = image;
  load.size = size;
  // Without the magic, the result is returned as default-constructed, not as kDamaged.
  if (size < 4 || std::memcmp(image, kMv1Magic, 4) != 0) return load.result;
  // From here on, a failure reports kDamaged unless a stage sets its own status, as ReadTextures
  // does.
  load.result.status = Mv1Status::kDamaged;
  ModelBase& m = *out;
  load.model = &m;
  m.path = request.path;
  m.fileName = request.fileName;
  m.directory = Mv1ModelDirectory(request.directory);
  const bool ok = [&] {
    // All 62 header words must be present before any header read.
    if (size < kMv1HeaderWords * 4) return load.Fail("header cut short");
    m.headerWords = {load.Header(kHwWord2), load.Header(kHwWord41), load.Header(kHwWord42)};
    // The order hands each stage what earlier ones filled. WalkLists feeds every Ref, ReadTables
    // fills m.boneList for ReadFrames, and frames are read before the bones that check frame
    // indices.
    return WalkLists(&load) && ReadTables(&load) && ReadFrames(&load) && Mv1ReadFrameVertices(&load) &&
           ReadTextures(&load, request) && ReadMaterials(&load) && ReadLightsAndBones(&load) && Mv1ReadMeshes(&load) &&
           ReadShapes(&load) && ReadPhysics(&load) && Mv1ReadTriangleLists(&load) && Mv1ComputeNormals(&load) &&
           Mv1ReadAnimations(&load);
  }();
  if (!ok) {
    *out = ModelBase{};
    return load.result;
  }
  load.result.status = Mv1Status::kOk;
  load.result.message.clear();
  return load.result;
}

Mv1ReadResult Mv1Reader(const ModelReadRequest& request, ModelBase* out) {
  *out = ModelBase{};
  Mv1ReadResult result;
  // A null image or missing magic returns the default result, without a damaged status.
  if (!request.image || request.size < 4 || std::memcmp(request.image, kMv1Magic, 4) != 0) return result;
  Mv1Image image;
  switch (Mv1ExpandImage(request.image, request.size, &image)) {
    case Mv1Expand::kOk:
      // The decoded image belongs to the local Mv1Image and is released when this call returns.
      return Mv1ReadImage(image.bytes.get(), image.size, request, out);
    case Mv1Expand::kNoMemory:
      result.status = Mv1Status::kNoMemory;
      result.message = "no memory for the decoded image";
      return result;
    case Mv1Expand::kDamaged:
      break;
  }
  result.status = Mv1Status::kDamaged;
  result.message = "compressed body damaged";
  return result;
}

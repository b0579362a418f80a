/*
 * Serialises a ModelBase into an MV1 image in one growing byte buffer, where Reserve returns the
 * offset of the space it adds. Header space comes first, then the deduplicated string block and
 * the two raw blobs. LayOut then reserves every fixed-size record, so each record's offset is
 * known before any record is filled, and records can refer forward to parents, meshes or shape
 * frames. The write steps fill those records and append variable data (vertices, key data, toon
 * blocks, shape vertices) as they go. WriteHeader comes last and links each record list through
 * word 1; any failing data writer makes the result an empty vector.
 */
#include "kitformats/mv1_writer.h"

#include <unordered_map>

#include "kitformats/mv1_writer_internal.h"

namespace {

// Holds names as consecutive NUL-terminated strings, each stored once. Offsets are relative to the
// block, and Writer::Text adds the block's place in the image.
class StringBlock {
 public:
  // Offset of s within the block (strings are stored once); -1 for "".
  int64_t Add(const std::string& s) {
    // An empty string takes no space. Writer::Text turns -1 into offset 0, which the reader takes
    // as "".
    if (s.empty()) return -1;
    const auto it = at_.find(s);
    if (it != at_.end()) return it->second;
    // For example, adding "a", then "bc", then "a" again gives offsets 0, 2 and 0, and the block
    // a\0bc\0.
    const int64_t offset = static_cast<int64_t>(bytes_.size());
    bytes_.insert(bytes_.end(), s.begin(), s.end());
    bytes_.push_back(0);
    at_.emplace(s, offset);
    return offset;
  }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  std::unordered_map<std::string, int64_t> at_;
};

// State shared by every write step. stringBase is set once, when the string block is copied into
// the image.
struct Writer {
  const ModelBase& m;
  const Mv1WriteOptions& options;
  Mv1Out out;
  Mv1Layout layout;
  StringBlock strings;
  uint32_t stringBase = 0;

  // Any string passed here must already have been collected by CollectStrings, because the block
  // was copied into the image before the records were written. stringBase is never 0 once the
  // header is reserved, so a real string never maps to the null offset 0.
  uint32_t Text(const std::string& s) {
    const int64_t at = strings.Add(s);
    return at < 0 ? 0 : stringBase + static_cast<uint32_t>(at);
  }
  // Turns a model index into a record offset. -1 or any index out of range gives 0, the null
  // reference.
  static uint32_t Ref(const std::vector<uint32_t>& offsets, int index) {
    return (index >= 0 && index < static_cast<int>(offsets.size())) ? offsets[index] : 0;
  }
  // Reserves count records of the given size.
  std::vector<uint32_t> Records(size_t count, uint32_t bytes) {
    std::vector<uint32_t> offsets(count);
    for (size_t i = 0; i < count; ++i) offsets[i] = out.Reserve(bytes);
    return offsets;
  }
  // Links a record list (word 1) in index order or from the highest index
  // down; returns the first record.
  uint32_t Link(const std::vector<uint32_t>& offsets) {
    if (offsets.empty()) return 0;
    const size_t n = offsets.size();
    for (size_t k = 0; k < n; ++k) {
      const size_t i = options.reverseListOrder ? n - 1 - k : k;
      // When i is 0 in reverse order, i-1 wraps around, but next is only used while k+1 < n, which
      // is false at that step.
      const size_t next = options.reverseListOrder ? i - 1 : i + 1;
      out.PutWord(offsets[i], 1, k + 1 < n ? offsets[next] : 0);
    }
    return options.reverseListOrder ? offsets[n - 1] : offsets[0];
  }
};

// Must add every string that Text is later asked for. The order of the calls fixes each string's
// offset in the block.
void CollectStrings(Writer* w) {
  const ModelBase& m = w->m;
  for (const ModelFrame& f : m.frames) w->strings.Add(f.name);
  for (const ModelTexture& t : m.textures) {
    w->strings.Add(t.name);
    w->strings.Add(t.colourFile);
    w->strings.Add(t.alphaFile);
  }
  for (const ModelMaterial& x : m.materials) w->strings.Add(x.name);
  for (const ModelLight& x : m.lights) w->strings.Add(x.name);
  for (const ShapeFrame& x : m.shapeFrames) w->strings.Add(x.name);
  for (const RigidBody& x : m.rigidBodies) w->strings.Add(x.name);
  for (const PhysicsJoint& x : m.joints) w->strings.Add(x.name);
  for (const AnimationSet& x : m.animationSets) w->strings.Add(x.name);
}

// Reserves every fixed-size record and table before any is written, so every cross-reference can
// be resolved. Shape and physics records exist only when the model's flags say so.
void LayOut(Writer* w) {
  const ModelBase& m = w->m;
  Mv1Layout& l = w->layout;
  // Each bone list entry is a 4-byte offset of a skin bone record.
  l.boneList = m.boneList.empty() ? 0 : w->out.Reserve(m.boneList.size() * 4);
  l.boneUse = m.boneUse.empty() ? 0 : w->out.Reserve(m.boneUse.size() * kMv1BoneUseBytes);
  l.skinBones = m.skinBones.empty() ? 0 : w->out.Reserve(m.skinBones.size() * kMv1SkinBoneBytes);
  l.frames = w->Records(m.frames.size(), kMv1FrameBytes);
  l.textures = w->Records(m.textures.size(), kMv1TextureBytes);
  l.materials = w->Records(m.materials.size(), kMv1MaterialBytes);
  l.lights = w->Records(m.lights.size(), kMv1LightBytes);
  l.meshes = w->Records(m.meshes.size(), kMv1MeshBytes);
  l.lists = w->Records(m.triangleLists.size(), kMv1ListBytes);
  l.keySets = w->Records(m.keySets.size(), kMv1KeySetBytes);
  l.animations = w->Records(m.animations.size(), kMv1AnimationBytes);
  l.animationSets = w->Records(m.animationSets.size(), kMv1AnimationSetBytes);
  if (m.hasShapes) {
    l.shapeBlock = w->out.Reserve(kMv1ShapeBlockBytes);
    l.shapeFrames = w->Records(m.shapeFrames.size(), kMv1ShapeFrameBytes);
    l.shapeMeshes = w->Records(m.shapeMeshes.size(), kMv1ShapeMeshBytes);
  }
  if (m.hasPhysics) {
    l.physicsBlock = w->out.Reserve(kMv1PhysicsBlockBytes);
    l.bodies = w->Records(m.rigidBodies.size(), kMv1RigidBodyBytes);
    l.joints = w->Records(m.joints.size(), kMv1JointBytes);
  }
}

// Reads the raw blob offsets back from the header, so Mv1WriteImage must place the blobs first.
// Each frame keeps its vertex data right after its own record's step, because
// Mv1WriteFrameVertices appends that data.
bool WriteFrames(Writer* w) {
  const ModelBase& m = w->m;
  const Mv1Layout& l = w->layout;
  Mv1Out& o = w->out;
  const uint32_t rawA = LoadU32(o.bytes.data() + 4 * kHwRawAOffset);
  const uint32_t rawB = LoadU32(o.bytes.data() + 4 * kHwRawBOffset);
  for (size_t i = 0; i < m.frames.size(); ++i) {
    const ModelFrame& f = m.frames[i];
    const uint32_t r = l.frames[i];
    o.PutWord(r, 2, w->Text(f.name));
    o.PutWord(r, 3, static_cast<uint32_t>(i));
    // The frame's eight kept words go to record words that are not next to each other, in this
    // order.
    const int keptWords[8] = {4, 6, 7, 8, 10, 11, 12, 13};
    for (int k = 0; k < 8; ++k) o.PutWord(r, keptWords[k], f.words[k]);
    for (int k = 0; k < 4; ++k) o.PutWord(r, 34 + k, f.moreWords[k]);
    // The frame stores an offset relative to the blob, and -1 means none. For example, with blob A
    // at 0x400 and an offset of 16, word 5 gets 0x410.
    o.PutWord(r, 5, f.rawAOffset >= 0 ? rawA + static_cast<uint32_t>(f.rawAOffset) : 0);
    o.PutWord(r, 9, f.rawBOffset >= 0 ? rawB + static_cast<uint32_t>(f.rawBOffset) : 0);
    const int links[5] = {f.parent, f.firstChild, f.lastChild, f.previousSibling, f.nextSibling};
    for (int k = 0; k < 5; ++k) o.PutWord(r, 14 + k, Writer::Ref(l.frames, links[k]));
    const float transform[9] = {f.translation.x, f.translation.y, f.translation.z, f.scale.x,   f.scale.y,
                                f.scale.z,       f.rotation.x,    f.rotation.y,    f.rotation.z};
    for (int k = 0; k < 9; ++k) o.PutFloat(r, 19 + k, transform[k]);
    o.PutWord(r, 28, static_cast<uint32_t>(f.rotationOrder));
    for (int k = 0; k < 4; ++k) o.PutFloat(r, 29 + k, f.quaternion[k]);
    // The marked flag is stored as bit 1 of the frame's flag word.
    o.PutWord(r, 33, f.flags | (f.marked ? 2u : 0u));
    o.PutWord(r, 38, f.meshCount ? Writer::Ref(l.meshes, f.firstMesh) : 0);
    o.PutWord(r, 39, static_cast<uint32_t>(f.meshCount));
    // The offset is computed from the skin-bone block base. For example, bone 2 lies at skinBones
    // + 2*kMv1SkinBoneBytes.
    o.PutWord(r, 40, f.skinBone >= 0 ? l.skinBones + static_cast<uint32_t>(f.skinBone) * kMv1SkinBoneBytes : 0);
    o.PutWord(r, 41, static_cast<uint32_t>(f.boneListCount));
    o.PutWord(r, 42, f.boneListCount ? l.boneList + 4 * static_cast<uint32_t>(f.boneListFirst) : 0);
    o.PutWord(r, 43, Writer::Ref(l.lights, f.light));
    o.PutWord(r, 44, f.vertexFormat);
    o.PutFloat(r, 45, f.vertexFloat);
    o.PutWord(r, 46, f.computeNormals ? 1 : 0);
    o.PutWord(r, 47, static_cast<uint32_t>(f.positionCount));
    o.PutWord(r, 48, static_cast<uint32_t>(f.normalCount));
    uint32_t data = 0;
    // A failure here aborts the whole image.
    if (!Mv1WriteFrameVertices(&o, m, f, &data)) return false;
    o.PutWord(r, 49, data);
    if (f.shapeCount > 0) {
      // An 8-byte pair holding the shape count and the first shape frame, appended and pointed to
      // by word 54. Frames without shapes leave word 54 unwritten.
      const uint32_t pair = o.Reserve(8);
      o.PutWord(pair, 0, static_cast<uint32_t>(f.shapeCount));
      o.PutWord(pair, 1, Writer::Ref(l.shapeFrames, f.firstShapeFrame));
      o.PutWord(r, 54, pair);
    }
  }
  return true;
}

void WriteTexturesMaterialsLights(Writer* w) {
  const ModelBase& m = w->m;
  const Mv1Layout& l = w->layout;
  Mv1Out& o = w->out;
  for (size_t i = 0; i < m.textures.size(); ++i) {
    const ModelTexture& t = m.textures[i];
    const uint32_t r = l.textures[i];
    o.PutWord(r, 2, w->Text(t.name));
    o.PutWord(r, 4, w->Text(t.colourFile));
    o.PutWord(r, 5, w->Text(t.alphaFile));
    o.PutWord(r, 6, static_cast<uint32_t>(t.loaderInt));
    o.PutFloat(r, 7, t.loaderFloat);
    o.PutWord(r, 8, static_cast<uint32_t>(t.addressU));
    o.PutWord(r, 9, static_cast<uint32_t>(t.addressV));
    o.PutWord(r, 10, static_cast<uint32_t>(t.filter));
    o.PutWord(r, 13, t.flags);
  }
  for (size_t i = 0; i < m.materials.size(); ++i) {
    const ModelMaterial& x = m.materials[i];
    const uint32_t r = l.materials[i];
    o.PutWord(r, 2, w->Text(x.name));
    o.PutWord(r, 3, static_cast<uint32_t>(i));
    // The four colours fill 4-word groups from word 4: diffuse 4–7, ambient 8–11, specular 12–15,
    // emissive 16–19.
    const ColorF colours[4] = {x.diffuse, x.ambient, x.specular, x.emissive};
    for (int c = 0; c < 4; ++c) {
      o.PutFloat(r, 4 + 4 * c, colours[c].r);
      o.PutFloat(r, 5 + 4 * c, colours[c].g);
      o.PutFloat(r, 6 + 4 * c, colours[c].b);
      o.PutFloat(r, 7 + 4 * c, colours[c].a);
    }
    o.PutFloat(r, 20, x.power);
    for (int list = 0; list < kMv1LayerLists; ++list) {
      // Layers past kMv1MaxLayers are dropped. Each layer takes 6 words after its list's count
      // word, of which the first two are written; for example, layer 1 uses count+7 and count+8.
      const size_t n = std::min<size_t>(x.layers[list].size(), kMv1MaxLayers);
      o.PutWord(r, kMv1LayerCountWord[list], static_cast<uint32_t>(n));
      for (size_t k = 0; k < n; ++k) {
        const int word = kMv1LayerCountWord[list] + 1 + 6 * static_cast<int>(k);
        o.PutWord(r, word, static_cast<uint32_t>(x.layers[list][k].texture));
        o.PutWord(r, word + 1, static_cast<uint32_t>(x.layers[list][k].blend));
      }
    }
    for (int k = 0; k < 5; ++k) o.PutWord(r, 169 + k, x.words[k]);
    // The toon block is appended, and the material's toon word points to it.
    if (x.hasToon) {
      const uint32_t t = o.Reserve(kMv1ToonBytes);
      o.PutWord(t, 0, static_cast<uint32_t>(x.toon.type));
      for (int k = 0; k < 4; ++k) o.PutWord(t, 1 + k, static_cast<uint32_t>(x.toon.ints[k]));
      o.PutFloat(t, 5, x.toon.value);
      o.PutFloat(t, 6, x.toon.colour.r);
      o.PutFloat(t, 7, x.toon.colour.g);
      o.PutFloat(t, 8, x.toon.colour.b);
      o.PutFloat(t, 9, x.toon.colour.a);
      o.PutFloat(t, 10, x.toon.value2);
      o.PutWord(r, kMv1MaterialToonWord, t);
    }
  }
  for (size_t i = 0; i < m.lights.size(); ++i) {
    const uint32_t r = l.lights[i];
    o.PutWord(r, 2, w->Text(m.lights[i].name));
    // The ints fill words 3–17, then word 3 is overwritten with the light's index, so ints[0]
    // never reaches the image.
    for (int k = 0; k < 15; ++k) o.PutWord(r, 3 + k, static_cast<uint32_t>(m.lights[i].ints[k]));
    o.PutWord(r, 3, static_cast<uint32_t>(i));
    for (int k = 0; k < 7; ++k) o.PutFloat(r, 18 + k, m.lights[i].floats[k]);
  }
}

// Bone list entries become offsets of skin bone records. Bone-use entries are 8 bytes each,
// holding a frame and a slot. Each skin bone's 4×3 offset matrix goes row by row into words 4–15.
void WriteBones(Writer* w) {
  const ModelBase& m = w->m;
  const Mv1Layout& l = w->layout;
  Mv1Out& o = w->out;
  for (size_t i = 0; i < m.boneList.size(); ++i) {
    o.PutWord(l.boneList, static_cast<int>(i), l.skinBones + static_cast<uint32_t>(m.boneList[i]) * kMv1SkinBoneBytes);
  }
  for (size_t i = 0; i < m.boneUse.size(); ++i) {
    o.PutWord(l.boneUse + 8 * static_cast<uint32_t>(i), 0, static_cast<uint32_t>(m.boneUse[i].frame));
    o.PutWord(l.boneUse + 8 * static_cast<uint32_t>(i), 1, static_cast<uint32_t>(m.boneUse[i].slot));
  }
  for (size_t i = 0; i < m.skinBones.size(); ++i) {
    const SkinBone& b = m.skinBones[i];
    const uint32_t r = l.skinBones + static_cast<uint32_t>(i) * kMv1SkinBoneBytes;
    o.PutWord(r, 3, static_cast<uint32_t>(b.frame));
    for (int row = 0; row < 4; ++row) {
      for (int col = 0; col < 3; ++col) o.PutFloat(r, 4 + 3 * row + col, b.offset.m[row][col]);
    }
    o.PutWord(r, 16, static_cast<uint32_t>(b.useCount));
    o.PutWord(r, 17, b.word);
    o.PutWord(r, 18, b.useCount ? l.boneUse + 8 * static_cast<uint32_t>(b.useFirst) : 0);
  }
}

bool WriteMeshesAndLists(Writer* w) {
  const ModelBase& m = w->m;
  const Mv1Layout& l = w->layout;
  Mv1Out& o = w->out;
  // Faces per mesh are counted from the triangle lists at indexCount/3 each. Lists naming a mesh
  // out of range are skipped.
  std::vector<uint32_t> faces(m.meshes.size(), 0);
  for (const TriangleList& list : m.triangleLists) {
    if (list.mesh >= 0 && list.mesh < static_cast<int>(faces.size())) faces[list.mesh] += list.indexCount / 3;
  }
  for (size_t i = 0; i < m.meshes.size(); ++i) {
    const ModelMesh& x = m.meshes[i];
    const uint32_t r = l.meshes[i];
    o.PutWord(r, 2, static_cast<uint32_t>(i));
    o.PutWord(r, 3, Writer::Ref(l.frames, x.frame));
    o.PutWord(r, 4, Writer::Ref(l.materials, x.material));
    const int kept[6] = {5, 7, 8, 9, 10, 12};
    for (int k = 0; k < 6; ++k) o.PutWord(r, kept[k], x.words[k]);
    o.PutWord(r, 11, x.bytes[0] | (x.bytes[1] << 8));
    o.PutWord(r, 13, Writer::Ref(l.lists, x.firstList));
    const uint32_t components = x.uvSets ? static_cast<uint32_t>(x.uvComponents) : 0;
    // Word 14 packs bytes 2 and 3 in its low 16 bits, the UV set count in bits 16–23 and the
    // component count in bits 24–31. Components are zeroed when there are no UV sets; for example,
    // 2 sets of 2 components put 0x02020000 over the two bytes.
    o.PutWord(r, 14, x.bytes[2] | (x.bytes[3] << 8) | (static_cast<uint32_t>(x.uvSets) << 16) | (components << 24));
    o.PutWord(r, 15, x.vertexFlags);
    o.PutWord(r, 16, static_cast<uint32_t>(x.vertexCount));
    // Writes the larger of the faces counted from the lists and the stored capacity, so the lists
    // never hold more faces than the mesh's word 17.
    o.PutWord(r, 17, std::max<uint32_t>(faces[i], static_cast<uint32_t>(x.faceCapacity)));
    uint32_t data = 0;
    if (!Mv1WriteMeshVertices(&o, m, x, &data)) return false;
    o.PutWord(r, 18, data);
  }
  for (size_t i = 0; i < m.triangleLists.size(); ++i) {
    const TriangleList& list = m.triangleLists[i];
    const uint32_t r = l.lists[i];
    o.PutWord(r, 2, static_cast<uint32_t>(i));
    o.PutWord(r, 3, Writer::Ref(l.meshes, list.mesh));
    // The type goes in the low 16 bits and the widths in the high 16; word 5 packs the vertex and
    // index counts the same way.
    o.PutWord(r, 4, static_cast<uint32_t>(list.type) | (static_cast<uint32_t>(list.widths) << 16));
    o.PutWord(r, 5, static_cast<uint32_t>(list.vertexCount) | (static_cast<uint32_t>(list.indexCount) << 16));
    uint32_t data = 0;
    if (!Mv1WriteListData(&o, m, list, &data)) return false;
    o.PutWord(r, 6, data);
  }
  return true;
}

bool WriteAnimation(Writer* w) {
  const ModelBase& m = w->m;
  const Mv1Layout& l = w->layout;
  Mv1Out& o = w->out;
  for (size_t i = 0; i < m.keySets.size(); ++i) {
    const KeySet& k = m.keySets[i];
    const uint32_t r = l.keySets[i];
    // The key set header bytes match the reader's layout: kind, target, then the flags
    // little-endian. The quantisation choice is indexed by key set, and the default is used when
    // the options list is shorter.
    o.bytes[r] = static_cast<uint8_t>(k.kind);
    o.bytes[r + 1] = static_cast<uint8_t>(k.target);
    o.bytes[r + 2] = static_cast<uint8_t>(k.flags);
    o.bytes[r + 3] = static_cast<uint8_t>(k.flags >> 8);
    const Mv1KeyQuantChoice quant = i < w->options.keyQuant.size() ? w->options.keyQuant[i] : Mv1KeyQuantChoice{};
    uint32_t data = 0;
    if (!Mv1WriteKeyData(&o, m, k, quant, &data)) return false;
    o.PutWord(r, 1, data);
  }
  for (size_t i = 0; i < m.animations.size(); ++i) {
    const ModelAnimation& a = m.animations[i];
    const uint32_t r = l.animations[i];
    // Word 0 is the record's position, so the reader's index map comes out as the identity.
    o.PutWord(r, 0, static_cast<uint32_t>(i));
    o.PutWord(r, 1, Writer::Ref(l.animationSets, a.set));
    o.PutWord(r, 2, static_cast<uint32_t>(a.targetFrame));
    o.PutFloat(r, 3, a.length);
    o.PutWord(r, 4, static_cast<uint32_t>(a.rotationOrder));
    o.PutWord(r, 5, static_cast<uint32_t>(a.keySetCount));
    o.PutWord(r, 6, Writer::Ref(l.keySets, a.keySetFirst));
  }
  for (size_t i = 0; i < m.animationSets.size(); ++i) {
    const AnimationSet& s = m.animationSets[i];
    const uint32_t r = l.animationSets[i];
    o.PutWord(r, 2, w->Text(s.name));
    o.PutWord(r, 3, static_cast<uint32_t>(i));
    o.PutFloat(r, 4, s.length);
    o.PutWord(r, 5, static_cast<uint32_t>(s.value));
    // Word 6 points to the record of the set's first animation, matching the reader's Consecutive
    // lookup.
    o.PutWord(r, 6, Writer::Ref(l.animations, s.firstAnimation));
    o.PutWord(r, 11, s.flags & 3u);
  }
  return true;
}

// Fills the shape and physics blocks with counts and list heads. The Link calls here write the
// next words of those record lists.
void WriteShapesAndPhysics(Writer* w) {
  const ModelBase& m = w->m;
  const Mv1Layout& l = w->layout;
  Mv1Out& o = w->out;
  if (m.hasShapes) {
    o.PutWord(l.shapeBlock, 2, static_cast<uint32_t>(m.shapeFrames.size()));
    o.PutWord(l.shapeBlock, 3, w->Link(l.shapeFrames));
    o.PutWord(l.shapeBlock, 4, static_cast<uint32_t>(m.shapeMeshes.size()));
    o.PutWord(l.shapeBlock, 5, w->Link(l.shapeMeshes));
    o.PutWord(l.shapeBlock, 6, static_cast<uint32_t>(m.shapeVertices.size()));
    o.PutWord(l.shapeBlock, 10, m.shapeWords[0]);
    o.PutWord(l.shapeBlock, 11, kMv1ShapeVertexBytes);
    for (int k = 0; k < 4; ++k) o.PutWord(l.shapeBlock, 12 + k, m.shapeWords[1 + k]);
    for (size_t i = 0; i < m.shapeFrames.size(); ++i) {
      const ShapeFrame& s = m.shapeFrames[i];
      const uint32_t r = l.shapeFrames[i];
      o.PutWord(r, 2, w->Text(s.name));
      o.PutWord(r, 3, static_cast<uint32_t>(i));
      o.PutWord(r, 4, Writer::Ref(l.frames, s.frame));
      o.PutWord(r, 5, static_cast<uint32_t>(s.meshCount));
      o.PutWord(r, 6, s.meshCount ? Writer::Ref(l.shapeMeshes, s.firstMesh) : 0);
    }
    for (size_t i = 0; i < m.shapeMeshes.size(); ++i) {
      const ShapeMesh& s = m.shapeMeshes[i];
      const uint32_t r = l.shapeMeshes[i];
      o.PutWord(r, 2, static_cast<uint32_t>(i));
      o.PutWord(r, 3, Writer::Ref(l.meshes, s.mesh));
      o.PutWord(r, 5, static_cast<uint32_t>(s.vertexCount));
      // A shape mesh with no vertices gets no data and leaves word 6 unwritten.
      if (s.vertexCount == 0) continue;
      // Each shape vertex holds a vertex word and then six floats, position then normal, every
      // kMv1ShapeVertexBytes bytes.
      const uint32_t at = o.Reserve(static_cast<size_t>(s.vertexCount) * kMv1ShapeVertexBytes);
      o.PutWord(r, 6, at);
      for (int k = 0; k < s.vertexCount; ++k) {
        const ShapeVertex& v = m.shapeVertices[s.vertexFirst + k];
        const uint32_t e = at + static_cast<uint32_t>(k) * kMv1ShapeVertexBytes;
        o.PutWord(e, 0, v.vertex);
        const float f[6] = {v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z};
        for (int j = 0; j < 6; ++j) o.PutFloat(e, 1 + j, f[j]);
      }
    }
  }
  if (m.hasPhysics) {
    o.PutFloat(l.physicsBlock, 0, m.gravity);
    o.PutWord(l.physicsBlock, 1, static_cast<uint32_t>(m.rigidBodies.size()));
    o.PutWord(l.physicsBlock, 2, w->Link(l.bodies));
    o.PutWord(l.physicsBlock, 3, static_cast<uint32_t>(m.joints.size()));
    o.PutWord(l.physicsBlock, 4, w->Link(l.joints));
    for (size_t i = 0; i < m.rigidBodies.size(); ++i) {
      const RigidBody& b = m.rigidBodies[i];
      const uint32_t r = l.bodies[i];
      o.PutWord(r, 2, w->Text(b.name));
      o.PutWord(r, 3, static_cast<uint32_t>(i));
      o.PutWord(r, 4, Writer::Ref(l.frames, b.frame));
      for (int k = 0; k < 3; ++k) o.PutWord(r, 5 + k, static_cast<uint32_t>(b.ints1[k]));
      for (int k = 0; k < 3; ++k) o.PutFloat(r, 8 + k, b.floats1[k]);
      for (int k = 0; k < 6; ++k) o.PutWord(r, 11 + k, static_cast<uint32_t>(b.ints2[k]));
      for (int k = 0; k < 5; ++k) o.PutFloat(r, 17 + k, b.floats2[k]);
      for (int k = 0; k < 2; ++k) o.PutWord(r, 22 + k, static_cast<uint32_t>(b.ints3[k]));
    }
    for (size_t i = 0; i < m.joints.size(); ++i) {
      const PhysicsJoint& j = m.joints[i];
      const uint32_t r = l.joints[i];
      o.PutWord(r, 2, w->Text(j.name));
      o.PutWord(r, 3, static_cast<uint32_t>(i));
      o.PutWord(r, 4, Writer::Ref(l.bodies, j.bodyA));
      o.PutWord(r, 5, Writer::Ref(l.bodies, j.bodyB));
      for (int k = 0; k < 24; ++k) o.PutWord(r, 6 + k, j.words[k]);
    }
  }
}

// Runs last. It links the remaining record lists and recomputes every total from the model's own
// arrays.
void WriteHeader(Writer* w) {
  const ModelBase& m = w->m;
  const Mv1Layout& l = w->layout;
  Mv1Out& o = w->out;
  auto put = [&](int word, uint64_t v) { o.PutWord(0, word, static_cast<uint32_t>(v)); };
  put(kHwWord2, m.headerWords[0]);
  put(kHwFrameCount, m.frames.size());
  put(kHwFirstFrame, w->Link(l.frames));
  put(kHwTopLevelCount, m.topLevelCount);
  put(kHwFirstTopLevel, Writer::Ref(l.frames, m.firstTopLevel));
  put(kHwLastTopLevel, Writer::Ref(l.frames, m.lastTopLevel));
  put(kHwBoneListCount, m.boneList.size());
  put(kHwBoneListOffset, l.boneList);
  put(kHwMaterialCount, m.materials.size());
  put(kHwFirstMaterial, w->Link(l.materials));
  put(kHwTextureCount, m.textures.size());
  put(kHwFirstTexture, w->Link(l.textures));
  put(kHwMeshCount, m.meshes.size());
  put(kHwFirstMesh, w->Link(l.meshes));
  put(kHwLightCount, m.lights.size());
  put(kHwFirstLight, w->Link(l.lights));
  put(kHwSkinBoneCount, m.skinBones.size());
  put(kHwFirstSkinBone, l.skinBones);
  put(kHwBoneUseCount, m.boneUse.size());
  put(kHwBoneUseOffset, l.boneUse);
  put(kHwListCount, m.triangleLists.size());
  put(kHwFirstList, w->Link(l.lists));
  // Totals, in the sizes of this model's own arrays.
  uint64_t typeVertices[4] = {0, 0, 0, 0};
  uint64_t faces = 0;
  for (const TriangleList& list : m.triangleLists) {
    // type & 3 picks one of the four totals. The type-3 total is written in bytes, at 4 per
    // vertex.
    typeVertices[list.type & 3] += list.vertexCount;
    faces += list.indexCount / 3;
  }
  put(kHwType0Vertices, typeVertices[0]);
  put(kHwType1Vertices, typeVertices[1]);
  put(kHwType2Vertices, typeVertices[2]);
  put(kHwType3Bytes, typeVertices[3] * sizeof(uint32_t));
  uint64_t positionBytes = 0;
  // Each position takes 12 bytes plus 8 per weight slot. For example, 10 positions with maxWeights
  // 2 give 280 bytes.
  for (const ModelFrame& f : m.frames) positionBytes += f.positionCount * (12ull + 8ull * f.maxWeights);
  put(kHwPositionBytes, positionBytes);
  put(kHwNormalCount, m.normals.size());
  put(kHwMeshVertexBytes, m.meshVertices.size() * sizeof(MeshVertex) + m.uvs.size() * sizeof(float));
  put(kHwFaceCount, faces);
  put(kHwListVertexCount, m.listVertices.size());
  put(kHwListIndexCount, m.listIndices.size());
  put(kHwWord41, m.headerWords[1]);
  put(kHwWord42, m.headerWords[2]);
  uint64_t keyFloats = 0;
  for (const KeySet& k : m.keySets) {
    // Matches the reader's count: stored times only for sets that are neither single nor uniform,
    // plus every value. For example, 5 keys of a 3-value kind with explicit times give 20 floats,
    // or 80 bytes.
    if (!(k.flags & (kKeySingle | kKeyUniform))) keyFloats += k.keyCount;
    keyFloats += static_cast<uint64_t>(k.keyCount) * ModelKeyValueCount(k.kind);
  }
  put(kHwKeyDataBytes, keyFloats * 4);
  put(kHwKeySetCount, m.keySets.size());
  put(kHwKeySetStride, kMv1KeySetBytes);
  // Key sets and animations are found by first offset and stride, not by links.
  put(kHwFirstKeySet, l.keySets.empty() ? 0 : l.keySets[0]);
  put(kHwAnimationCount, m.animations.size());
  put(kHwAnimationStride, kMv1AnimationBytes);
  put(kHwFirstAnimation, l.animations.empty() ? 0 : l.animations[0]);
  put(kHwAnimationSetCount, m.animationSets.size());
  put(kHwFirstAnimationSet, w->Link(l.animationSets));
  put(kHwShapeBlock, l.shapeBlock);
  put(kHwPhysicsBlock, l.physicsBlock);
}

}  // namespace

// The step order matters. Raw blobs come before WriteFrames, which reads their offsets back, and
// strings come before any record uses Text. An empty vector means a vertex, list or key writer
// failed.
std::vector<uint8_t> Mv1WriteImage(const ModelBase& model, const Mv1WriteOptions& options) {
  Writer w{model, options, {}, {}, {}, 0};
  w.out.Reserve(kMv1HeaderWords * 4);
  std::memcpy(w.out.bytes.data(), kMv1Magic, 4);
  CollectStrings(&w);
  const std::vector<uint8_t>& strings = w.strings.Bytes();
  // When there are no names, nothing is reserved and the header's string words are left alone.
  if (!strings.empty()) {
    w.stringBase = w.out.Reserve(strings.size());
    std::memcpy(w.out.bytes.data() + w.stringBase, strings.data(), strings.size());
    w.out.PutWord(0, kHwStringSize, static_cast<uint32_t>(strings.size()));
    w.out.PutWord(0, kHwStringOffset, w.stringBase);
  }
  const std::vector<uint8_t>* raw[2] = {&model.rawA, &model.rawB};
  const int rawWords[2][2] = {{kHwRawASize, kHwRawAOffset}, {kHwRawBSize, kHwRawBOffset}};
  for (int k = 0; k < 2; ++k) {
    if (raw[k]->empty()) continue;
    const uint32_t at = w.out.Reserve(raw[k]->size());
    std::memcpy(w.out.bytes.data() + at, raw[k]->data(), raw[k]->size());
    w.out.PutWord(0, rawWords[k][0], static_cast<uint32_t>(raw[k]->size()));
    w.out.PutWord(0, rawWords[k][1], at);
  }
  LayOut(&w);
  WriteBones(&w);
  if (!WriteFrames(&w)) return {};
  WriteTexturesMaterialsLights(&w);
  if (!WriteMeshesAndLists(&w) || !WriteAnimation(&w)) return {};
  WriteShapesAndPhysics(&w);
  WriteHeader(&w);
  return std::move(w.out.bytes);
}

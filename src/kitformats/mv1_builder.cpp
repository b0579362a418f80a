/*
 * Builds a ModelBase step by step. Each frame owns one contiguous range in each of the model-wide
 * position, weight and normal arrays. AddModelMesh grows its frame's ranges in place, and
 * InsertRange moves the start of every later range to make room. The meshes of a frame must be
 * added one after another, and each mesh's triangles are cut into triangle lists of at most 0xFFFF
 * indices and 0xFFFF vertices. Frames, materials, textures, key sets and animations are plain
 * appends. FinishModel must run after every addition: it rebuilds the hierarchy links, the faces,
 * the animation lookup and the bind poses.
 */
#include "kitformats/mv1_builder.h"

#include <algorithm>

namespace {

// Diffuse and specular colour given to every mesh vertex that AddModelMesh creates.
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// Caps both the index count and the distinct-vertex count of one triangle list, so both fit in 16
// bits.
constexpr uint32_t kMaxListCount = 0xFFFF;

// Size code for an index into count entries: up to 256 gives 1, up to 65536 gives 2, more gives 3.
// Mv1MeshIndexBytes maps these codes to 1, 2 and 4 bytes. For example, 300 positions give code 2.
uint32_t MeshIndexCode(size_t count) { return count <= 0x100 ? 1 : count <= 0x10000 ? 2 : 3; }

// Inserts n elements at `at` of one of the model-wide vertex arrays and moves
// the ranges of the frames that lie after it.
template <class T>
void InsertRange(std::vector<T>* array, size_t at, size_t n, ModelBase* model, int self, int ModelFrame::*first) {
  // Default-constructed elements fill the gap, and the caller overwrites them. Inserting can
  // reallocate the array, so pointers taken before this call are no longer valid.
  array->insert(array->begin() + static_cast<std::ptrdiff_t>(at), n, T{});
  for (int i = 0; i < static_cast<int>(model->frames.size()); ++i) {
    // The frame being grown keeps its start. Every other frame starting at or after the insertion
    // point moves by n. Example: frame 0 covers [0,10) and frame 1 starts at 10; adding 5
    // positions to frame 0 inserts at 10, and frame 1 then starts at 15.
    if (i != self && model->frames[i].*first >= static_cast<int>(at)) model->frames[i].*first += static_cast<int>(n);
  }
}

// Must run after the mesh has been pushed, because it reads m->meshes[meshIndex] and updates its
// firstList and listCount.
void AddTriangleLists(ModelBase* m, int meshIndex, const MeshGeometry& g) {
  ModelMesh& mesh = m->meshes[meshIndex];
  const ModelFrame& frame = m->frames[mesh.frame];
  // List type from the frame's weight slots: 0 slots gives 0, 1–4 gives 1, 5–8 gives 2, more gives
  // 3.
  const int type = frame.maxWeights == 0 ? 0 : frame.maxWeights <= 4 ? 1 : frame.maxWeights <= 8 ? 2 : 3;
  // Maps a mesh vertex to its position within the list being filled, or -1 when that vertex is not
  // in the list yet.
  std::vector<int> slot(g.positions.size(), -1);
  size_t next = 0;
  // One list per pass. A trailing one or two indices that don't make a full triangle are ignored.
  while (next + 2 < g.indices.size()) {
    TriangleList list;
    list.mesh = meshIndex;
    list.type = type;
    list.vertexFirst = static_cast<int>(m->listVertices.size());
    list.indexFirst = static_cast<int>(m->listIndices.size());
    std::vector<uint32_t> used;
    std::vector<uint16_t> bones;
    // Stops before either count could pass 0xFFFF. The used+3 check leaves room for a triangle
    // that brings three new vertices.
    while (next + 2 < g.indices.size() && list.indexCount + 3 <= static_cast<int>(kMaxListCount) &&
           used.size() + 3 <= kMaxListCount) {
      for (int k = 0; k < 3; ++k) {
        const uint32_t v = g.indices[next + k];
        // The first use of a vertex in this list appends it to listVertices and collects its bone
        // slots. Later uses only reuse its slot.
        if (slot[v] < 0) {
          slot[v] = static_cast<int>(used.size());
          used.push_back(v);
          m->listVertices.push_back(v);
          if (v < g.weights.size()) {
            for (const SkinWeight& w : g.weights[v]) {
              // Negative bone slots are skipped.
              if (w.bone >= 0) bones.push_back(static_cast<uint16_t>(w.bone));
            }
          }
        }
        // Indices are stored relative to the list's own vertex range.
        m->listIndices.push_back(static_cast<uint32_t>(slot[v]));
      }
      list.indexCount += 3;
      next += 3;
    }
    // Clears only the slots this list touched, so the next list starts empty without a full reset.
    // A vertex shared by two lists is stored once in each.
    for (uint32_t v : used) slot[v] = -1;
    list.vertexCount = static_cast<int>(used.size());
    // Types 1 and 2 keep the sorted, deduplicated set of bones the list uses. Type 3 records only
    // the frame's slot count.
    if (type == 1 || type == 2) {
      std::sort(bones.begin(), bones.end());
      bones.erase(std::unique(bones.begin(), bones.end()), bones.end());
      list.bones = bones;
    } else if (type == 3) {
      list.maxBones = static_cast<uint16_t>(frame.maxWeights);
    }
    // Vertex-index width from the mesh size (codes 0, 1, 2 mean 1, 2, 4 bytes) and triangle-index
    // width from the list size (byte or u16). Example: a 1000-vertex mesh and a 200-vertex list
    // give 1 | (0 << 2) = 1.
    const uint8_t vertexCode = mesh.vertexCount <= 0x100 ? 0 : mesh.vertexCount <= 0x10000 ? 1 : 2;
    const uint8_t indexCode = list.vertexCount <= 0x100 ? 0 : 1;
    list.widths = static_cast<uint8_t>(vertexCode | (indexCode << 2));
    // All of a mesh's lists are appended in one call, so they sit consecutively from firstList.
    if (mesh.firstList < 0) mesh.firstList = static_cast<int>(m->triangleLists.size());
    ++mesh.listCount;
    m->triangleLists.push_back(std::move(list));
  }
}

}  // namespace

int AddModelFrame(ModelBase* model, const std::string& name, int parent) {
  ModelFrame f;
  f.name = name;
  // A parent not yet added becomes -1, so the frame is top level. Parents must therefore be added
  // before their children.
  f.parent = (parent >= 0 && parent < static_cast<int>(model->frames.size())) ? parent : -1;
  f.vertexFormat = 3 | kFrameNoWeights;
  // An empty frame's ranges start at the current ends of the vertex arrays, with zero counts.
  f.positionFirst = static_cast<int>(model->positions.size());
  f.weightFirst = static_cast<int>(model->weights.size());
  f.normalFirst = static_cast<int>(model->normals.size());
  model->frames.push_back(f);
  return static_cast<int>(model->frames.size()) - 1;
}

int AddModelMaterial(ModelBase* model, const std::string& name, ColorF diffuse) {
  ModelMaterial mat;
  mat.name = name;
  mat.diffuse = diffuse;
  // Ambient is half the diffuse colour, with alpha 1.
  mat.ambient = ColorF{diffuse.r * 0.5f, diffuse.g * 0.5f, diffuse.b * 0.5f, 1.0f};
  model->materials.push_back(mat);
  return static_cast<int>(model->materials.size()) - 1;
}

int AddModelTexture(ModelBase* model, const std::string& name, const std::string& colourFile) {
  ModelTexture t;
  t.name = name;
  t.colourFile = colourFile;
  t.colourPath = ModelRelativePath(model->directory, colourFile);
  model->textures.push_back(t);
  return static_cast<int>(model->textures.size()) - 1;
}

int AddModelMesh(ModelBase* model, int frameIndex, int material, const MeshGeometry& g) {
  const int frames = static_cast<int>(model->frames.size());
  // Material -1 is accepted; any other value must name an existing material.
  if (frameIndex < 0 || frameIndex >= frames || material < -1 ||
      material >= static_cast<int>(model->materials.size())) {
    return -1;
  }
  for (uint32_t v : g.indices) {
    if (v >= g.positions.size()) return -1;
  }
  ModelFrame& frame = model->frames[frameIndex];
  const int meshIndex = static_cast<int>(model->meshes.size());
  // Meshes of a frame must stay consecutive in model->meshes. A frame that has meshes takes a new
  // one only when it is the next mesh index.
  if (frame.meshCount > 0 && frame.firstMesh + frame.meshCount != meshIndex) return -1;
  // Weight slots per position come from the geometry, and are 0 when it has no weights.
  const int slots = g.weights.empty() ? 0 : g.maxWeights;
  // All meshes of a frame share one slot count, because the frame's weights form a block of
  // positionCount * slots entries.
  if (frame.positionCount > 0 && slots != frame.maxWeights) return -1;
  const size_t n = g.positions.size();
  // Indices of the new data within the frame's ranges, which the new mesh vertices refer to.
  const uint32_t positionBase = static_cast<uint32_t>(frame.positionCount);
  const uint32_t normalBase = static_cast<uint32_t>(frame.normalCount);

  InsertRange(&model->positions, frame.positionFirst + frame.positionCount, n, model, frameIndex,
              &ModelFrame::positionFirst);
  std::copy(g.positions.begin(), g.positions.end(),
            model->positions.begin() + frame.positionFirst + frame.positionCount);
  // Weights take slots entries per position. Example: with 4 slots, 10 positions already present
  // and weightFirst 0, adding 5 positions inserts 20 entries at 40.
  InsertRange(&model->weights, frame.weightFirst + static_cast<size_t>(frame.positionCount) * slots, n * slots, model,
              frameIndex, &ModelFrame::weightFirst);
  // Taken after the insertion, since the insertion may reallocate the array.
  SkinWeight* w = model->weights.data() + frame.weightFirst + static_cast<size_t>(frame.positionCount) * slots;
  // Copies at most slots weights per position. Extra weights are dropped, and unfilled slots keep
  // their default value.
  for (size_t i = 0; i < n && slots > 0; ++i) {
    for (size_t k = 0; k < g.weights[i].size() && k < static_cast<size_t>(slots); ++k)
      w[i * slots + k] = g.weights[i][k];
  }
  // Normals are all or nothing: any normals count as one per position.
  const size_t normals = g.normals.empty() ? 0 : n;
  InsertRange(&model->normals, frame.normalFirst + frame.normalCount, normals, model, frameIndex,
              &ModelFrame::normalFirst);
  for (size_t i = 0; i < normals; ++i) model->normals[frame.normalFirst + frame.normalCount + i] = g.normals[i];
  frame.positionCount += static_cast<int>(n);
  frame.normalCount += static_cast<int>(normals);
  frame.maxWeights = slots;
  // Format word: 3, the no-weights flag when there are no slots, and the slot count in bits 16 and
  // up.
  frame.vertexFormat = 3u | (slots == 0 ? kFrameNoWeights : 0u) | (static_cast<uint32_t>(slots) << 16);
  if (frame.meshCount == 0) frame.firstMesh = meshIndex;
  ++frame.meshCount;

  ModelMesh mesh;
  mesh.frame = frameIndex;
  mesh.material = material;
  mesh.vertexFirst = static_cast<int>(model->meshVertices.size());
  mesh.vertexCount = static_cast<int>(n);
  mesh.uvSets = g.uvs.empty() ? 0 : 1;
  mesh.uvComponents = g.uvs.empty() ? 0 : 2;
  mesh.uvFirst = static_cast<int>(model->uvs.size());
  // Index widths come from the frame's totals after this addition. Example: a frame now holding
  // 300 positions and 300 normals gives 2 | (2 << kMeshNormalIndexShift). Without normals, the
  // normal code is 0.
  mesh.vertexFlags =
      MeshIndexCode(frame.positionCount) | ((normals ? MeshIndexCode(frame.normalCount) : 0) << kMeshNormalIndexShift);
  for (size_t i = 0; i < n; ++i) {
    MeshVertex v;
    v.position = positionBase + static_cast<uint32_t>(i);
    // Without normals, every vertex's normal index is 0.
    v.normal = normals ? normalBase + static_cast<uint32_t>(i) : 0;
    v.diffuse = kWhite;
    v.specular = kWhite;
    model->meshVertices.push_back(v);
  }
  if (!g.uvs.empty()) {
    // Takes two floats per position. A short uv array is padded with 0 and extra values are
    // dropped.
    for (size_t i = 0; i < 2 * n; ++i) model->uvs.push_back(i < g.uvs.size() ? g.uvs[i] : 0.0f);
  }
  // Pushed before AddTriangleLists, which looks the mesh up by index.
  model->meshes.push_back(mesh);
  AddTriangleLists(model, meshIndex, g);
  return meshIndex;
}

int AddModelKeySet(ModelBase* model, int kind, int target, uint32_t flags, const std::vector<float>& times,
                   const std::vector<float>& values) {
  KeySet k;
  k.kind = kind;
  k.target = target;
  k.flags = flags;
  k.keyCount = static_cast<int>(times.size());
  k.timeFirst = static_cast<int>(model->keyTimes.size());
  k.valueFirst = static_cast<int>(model->keyValues.size());
  model->keyTimes.insert(model->keyTimes.end(), times.begin(), times.end());
  // Values are padded with 0 or cut to keyCount * ModelKeyValueCount(kind).
  const size_t n = times.size() * static_cast<size_t>(ModelKeyValueCount(kind));
  for (size_t i = 0; i < n; ++i) model->keyValues.push_back(i < values.size() ? values[i] : 0.0f);
  model->keySets.push_back(k);
  return static_cast<int>(model->keySets.size()) - 1;
}

int AddModelAnimationSet(ModelBase* model, const std::string& name, float length) {
  AnimationSet s;
  s.name = name;
  s.number = static_cast<int>(model->animationSets.size());
  s.length = length;
  model->animationSets.push_back(s);
  return static_cast<int>(model->animationSets.size()) - 1;
}

// The set need not exist. When it does, the animation takes the set's length, and the set records
// its first animation. Later animations of the same set don't have to follow it.
int AddModelAnimation(ModelBase* model, int set, int frame, int firstKeySet, int keySetCount) {
  ModelAnimation a;
  a.set = set;
  a.targetFrame = frame;
  a.keySetFirst = firstKeySet;
  a.keySetCount = keySetCount;
  if (set >= 0 && set < static_cast<int>(model->animationSets.size())) {
    a.length = model->animationSets[set].length;
    if (model->animationSets[set].firstAnimation < 0) {
      model->animationSets[set].firstAnimation = static_cast<int>(model->animations.size());
    }
  }
  model->animations.push_back(a);
  return static_cast<int>(model->animations.size()) - 1;
}

void FinishModel(ModelBase* model) {
  ModelBase& m = *model;
  const int frames = static_cast<int>(m.frames.size());
  m.topLevelCount = 0;
  m.firstTopLevel = m.lastTopLevel = -1;
  // Every link is cleared first, so calling FinishModel again rebuilds the same result.
  for (ModelFrame& f : m.frames) f.firstChild = f.lastChild = f.previousSibling = f.nextSibling = -1;
  // Children join their parent's list in frame-index order, and top-level frames join the model's
  // list. Example: frame 0 is top level and frames 1 and 2 are its children; 1 becomes both
  // firstChild and lastChild of 0, then 2 is chained after 1 and becomes lastChild.
  for (int i = 0; i < frames; ++i) {
    ModelFrame& f = m.frames[i];
    int* last = f.parent >= 0 ? &m.frames[f.parent].lastChild : &m.lastTopLevel;
    int* first = f.parent >= 0 ? &m.frames[f.parent].firstChild : &m.firstTopLevel;
    if (*last >= 0) {
      m.frames[*last].nextSibling = i;
      f.previousSibling = *last;
    } else {
      *first = i;
    }
    *last = i;
    if (f.parent < 0) ++m.topLevelCount;
  }
  // Faces, mesh by mesh, from each mesh's lists in order.
  m.faces.clear();
  // Faces are rebuilt from scratch, with each mesh's faces kept together in mesh order.
  for (size_t mi = 0; mi < m.meshes.size(); ++mi) {
    ModelMesh& mesh = m.meshes[mi];
    mesh.faceFirst = static_cast<int>(m.faces.size());
    mesh.listCount = 0;
    for (size_t li = 0; li < m.triangleLists.size(); ++li) {
      const TriangleList& list = m.triangleLists[li];
      if (list.mesh != static_cast<int>(mi)) continue;
      // listCount is recomputed as the span from firstList to the mesh's last list.
      mesh.listCount = std::max(mesh.listCount, static_cast<int>(li) - mesh.firstList + 1);
      for (int k = 0; k + 2 < list.indexCount; k += 3) {
        MeshFace face;
        // The list number is relative to the mesh's first list.
        face.list = static_cast<uint16_t>(static_cast<int>(li) - mesh.firstList);
        face.type = static_cast<uint16_t>(list.type);
        for (int j = 0; j < 3; ++j)
          face.vertex[j] = m.listVertices[list.vertexFirst + m.listIndices[list.indexFirst + k + j]];
        m.faces.push_back(face);
      }
    }
    mesh.faceCount = static_cast<int>(m.faces.size()) - mesh.faceFirst;
    // faceCapacity only grows.
    mesh.faceCapacity = std::max(mesh.faceCapacity, mesh.faceCount);
  }
  // A table of sets by frames holding animation indices, -1 where there is none. When two
  // animations share a set and frame, the later one wins.
  m.animationLookup.assign(m.animationSets.size() * m.frames.size(), -1);
  for (size_t i = 0; i < m.animations.size(); ++i) {
    const ModelAnimation& a = m.animations[i];
    if (a.set >= 0 && a.set < static_cast<int>(m.animationSets.size()) && a.targetFrame >= 0 &&
        a.targetFrame < frames) {
      m.animationLookup[static_cast<size_t>(a.set) * frames + a.targetFrame] = static_cast<int>(i);
    }
  }
  // Runs last, once the parent links are final.
  ComputeBindPose(&m);
}

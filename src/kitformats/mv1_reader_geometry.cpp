// Vertex data of frames and meshes, triangle lists, faces and computed
// normals.
#include <algorithm>
#include <cmath>

#include "kitformats/mv1_reader_internal.h"

namespace {

// Smallest bytes the header's byte totals must allow per element.
constexpr uint64_t kMinPositionBytes = 12;   // x, y, z
// Mv1ReadMeshes multiplies each mesh's vertex count by these 8 bytes and fails when the sum
// exceeds the header's kHwMeshVertexBytes total.
constexpr uint64_t kMinMeshVertexBytes = 8;  // position and normal index

// Decodes one normal in the frame's encoding. Encoding 1 reads three signed bytes divided by 127
// (127 gives 1.0, -127 gives -1.0). Encoding 2 reads three signed 16-bit values divided by 32767.
// Encoding 3 reads three floats. Any other encoding reads no bytes and yields a zero vector.
Vector3 ReadNormal(Mv1Cursor* c, uint32_t encoding) {
  switch (encoding) {
    case 1: {
      const float x = static_cast<float>(static_cast<int8_t>(c->U8())) / 127.0f;
      const float y = static_cast<float>(static_cast<int8_t>(c->U8())) / 127.0f;
      const float z = static_cast<float>(static_cast<int8_t>(c->U8())) / 127.0f;
      return Vector3{x, y, z};
    }
    case 2: {
      const float x = static_cast<float>(static_cast<int16_t>(c->U16())) / 32767.0f;
      const float y = static_cast<float>(static_cast<int16_t>(c->U16())) / 32767.0f;
      const float z = static_cast<float>(static_cast<int16_t>(c->U16())) / 32767.0f;
      return Vector3{x, y, z};
    }
    case 3: {
      const float x = c->F32();
      const float y = c->F32();
      const float z = c->F32();
      return Vector3{x, y, z};
    }
    default:
      return Vector3{0.0f, 0.0f, 0.0f};
  }
}

// Appends one frame's positions, skin weights and normals to the model's shared arrays and records
// where each of its slices starts. r is the frame's record offset; words 47, 48 and 49 give the
// vertex count, normal count and data offset. The top 16 bits of vertexFormat hold the weight
// slots per vertex, the low 16 the flag bits. The data is read in order: positions, then weights,
// then normals.
bool ReadOneFrameVertices(Mv1Load* load, uint32_t r, ModelFrame* f) {
  ModelBase& m = *load->model;
  const uint32_t count = load->Word(r, 47);
  const uint32_t normals = load->Word(r, 48);
  const uint32_t flags = f->vertexFormat & 0xFFFF;
  const uint32_t slots = f->vertexFormat >> 16;
  f->maxWeights = static_cast<int>(slots);
  // The first indexes are taken before the resizes below, so they point at the start of this
  // frame's slices.
  f->positionFirst = static_cast<int>(m.positions.size());
  f->weightFirst = static_cast<int>(m.weights.size());
  f->normalFirst = static_cast<int>(m.normals.size());
  // The budget is checked on the grown sizes before anything is resized, so an oversized count
  // fails without allocating. Weights count as count * slots; for example, 1000 vertices with 4
  // slots need 4000 entries.
  if (!load->WithinBudget(m.positions.size() + count) || !load->WithinBudget(m.normals.size() + normals) ||
      !load->WithinBudget(m.weights.size() + uint64_t{count} * slots)) {
    return load->Fail("frame vertex counts too large");
  }
  f->positionCount = static_cast<int>(count);
  f->normalCount = static_cast<int>(normals);
  m.positions.resize(m.positions.size() + count);
  m.weights.resize(m.weights.size() + uint64_t{count} * slots);
  // Normals are zero-filled because Mv1ComputeNormals adds face normals into them; with no
  // vertices they stay zero.
  m.normals.resize(m.normals.size() + normals, Vector3{0.0f, 0.0f, 0.0f});
  if (count == 0) return true;  // no vertex data at all, normals included
  const uint32_t at = load->Word(r, 49);
  // An offset of 0 means no data, which is malformed once vertices are declared.
  if (at == 0) return load->Fail("frame vertex data missing");
  Mv1Cursor c = load->At(at);
  Vector3* pos = m.positions.data() + f->positionFirst;
  // Quantised positions start with a minimum and a range float per axis (24 bytes), then three
  // 16-bit values per vertex, hence 6 bytes each. Each value v becomes minimum + range * v /
  // kMv1PositionQuantDivisor.
  if (flags & kFramePositionsQuantised) {
    float minimum[3];
    float range[3];
    for (int k = 0; k < 3; ++k) {
      minimum[k] = c.F32();
      range[k] = c.F32();
    }
    if (!c.Need(uint64_t{count} * 6)) return load->Fail("frame positions outside the file");
    for (uint32_t i = 0; i < count; ++i) {
      float v[3];
      for (int k = 0; k < 3; ++k) {
        v[k] = minimum[k] + range[k] * static_cast<float>(c.U16()) / kMv1PositionQuantDivisor;
      }
      pos[i] = Vector3{v[0], v[1], v[2]};
    }
  } else {
    // Plain positions are three floats, 12 bytes per vertex.
    if (!c.Need(uint64_t{count} * 12)) return load->Fail("frame positions outside the file");
    for (uint32_t i = 0; i < count; ++i) {
      const float x = c.F32();
      const float y = c.F32();
      const float z = c.F32();
      pos[i] = Vector3{x, y, z};
    }
  }
  // Each vertex has up to slots entries, each a bone index followed by a weight. A bone index
  // equal to the width's all-ones value (0xFF or 0xFFFF) ends that vertex's list, and the
  // remaining slots keep their resized defaults. A weight is scaled to 0..1; for example, byte 128
  // gives about 0.502.
  if (!(flags & kFrameNoWeights) && slots > 0) {
    const uint32_t indexBytes = (flags & kFrameWeightIndexU16) ? 2 : 1;
    const uint32_t end = (flags & kFrameWeightIndexU16) ? 0xFFFF : 0xFF;
    const bool wide = (flags & kFrameWeightValueU16) != 0;
    SkinWeight* w = m.weights.data() + f->weightFirst;
    // There is no up-front Need here because each vertex's length varies. The loops stop once the
    // cursor reports a failed read, and the check after the normals turns that into a failure.
    for (uint32_t i = 0; i < count && c.ok; ++i) {
      for (uint32_t s = 0; s < slots; ++s) {
        const uint32_t bone = c.Width(indexBytes);
        if (bone == end) break;
        // i * slots + s stays within the count * slots entries added above.
        SkinWeight& slot = w[uint64_t{i} * slots + s];
        slot.bone = static_cast<int32_t>(bone);
        slot.weight = wide ? static_cast<float>(c.U16()) / 65535.0f : static_cast<float>(c.U8()) / 255.0f;
      }
    }
  }
  Vector3* nrm = m.normals.data() + f->normalFirst;
  const uint32_t encoding = flags & kFrameNormalMask;
  // Like the weight loop, this stops on the first failed read and leaves the rest of the normals
  // zero.
  for (uint32_t i = 0; i < normals && c.ok; ++i) nrm[i] = ReadNormal(&c, encoding);
  if (!c.ok) return load->Fail("frame vertex data outside the file");
  return true;
}

}  // namespace

// Reads vertex data for every frame in model order, taking record offsets from load->frames, so
// m.frames must already hold each frame's vertexFormat. It then checks the running totals against
// the header. For example, frames of 100 and 50 positions need a kHwPositionBytes of at least
// 1800.
bool Mv1ReadFrameVertices(Mv1Load* load) {
  ModelBase& m = *load->model;
  uint64_t positionBytes = 0;
  uint64_t normals = 0;
  for (size_t i = 0; i < m.frames.size(); ++i) {
    if (!ReadOneFrameVertices(load, load->frames.offsets[i], &m.frames[i])) return false;
    positionBytes += m.frames[i].positionCount * kMinPositionBytes;
    normals += m.frames[i].normalCount;
  }
  if (positionBytes > load->Header(kHwPositionBytes) || normals > load->Header(kHwNormalCount)) {
    return load->Fail("vertex totals too small for the frames");
  }
  return true;
}

// Builds one ModelMesh per mesh record: resolves its frame, material and first-list links, keeps
// raw words and bytes, then decodes its vertices into the shared meshVertices and uvs arrays.
// Frame vertices must already be read, because position and normal indexes are checked against the
// frame's counts.
bool Mv1ReadMeshes(Mv1Load* load) {
  ModelBase& m = *load->model;
  m.meshes.resize(load->meshes.offsets.size());
  uint64_t vertexBytes = 0;
  for (size_t i = 0; i < m.meshes.size(); ++i) {
    const uint32_t r = load->meshes.offsets[i];
    ModelMesh& mesh = m.meshes[i];
    if (!load->Ref(load->frames, load->Word(r, 3), &mesh.frame, "frame") ||
        !load->Ref(load->materials, load->Word(r, 4), &mesh.material, "material") ||
        !load->Ref(load->lists, load->Word(r, 13), &mesh.firstList, "triangle list")) {
      return false;
    }
    // Words 5, 7 to 10 and 12 are kept as they are. Words 11 and 14 contribute their low two bytes
    // each to mesh.bytes.
    const int kept[6] = {5, 7, 8, 9, 10, 12};
    for (int k = 0; k < 6; ++k) mesh.words[k] = load->Word(r, kept[k]);
    const uint32_t w11 = load->Word(r, 11);
    const uint32_t w14 = load->Word(r, 14);
    mesh.bytes = {static_cast<uint8_t>(w11), static_cast<uint8_t>(w11 >> 8), static_cast<uint8_t>(w14),
                  static_cast<uint8_t>(w14 >> 8)};
    // Byte 2 of word 14 counts UV sets and byte 3 their components. Components are raised to at
    // least 2, since two values are always decoded per set. For example, w14 = 0x00030000 gives 3
    // sets of 2. 0x04010000 gives 1 set of 4, whose last two stay 0.
    const uint32_t uvSets = (w14 >> 16) & 0xFF;
    const uint32_t uvComponents = uvSets ? std::max<uint32_t>(2, w14 >> 24) : 0;
    const uint32_t flags = load->Word(r, 15);
    const uint32_t count = load->Word(r, 16);
    mesh.vertexFlags = flags;
    mesh.uvSets = static_cast<int>(uvSets);
    mesh.uvComponents = static_cast<int>(uvComponents);
    // The face capacity is clamped so it fits a signed int.
    mesh.faceCapacity = static_cast<int>(std::min<uint32_t>(load->Word(r, 17), 0x7FFFFFFF));
    if (!load->WithinBudget(m.meshVertices.size() + count) ||
        !load->WithinBudget(m.uvs.size() + uint64_t{count} * uvSets * uvComponents)) {
      return load->Fail("mesh vertex count too large");
    }
    mesh.vertexFirst = static_cast<int>(m.meshVertices.size());
    mesh.vertexCount = static_cast<int>(count);
    mesh.uvFirst = static_cast<int>(m.uvs.size());
    // The running byte total is compared with the header's kHwMeshVertexBytes only after every
    // mesh is read.
    vertexBytes += count * kMinMeshVertexBytes;
    m.meshVertices.resize(m.meshVertices.size() + count);
    m.uvs.resize(m.uvs.size() + uint64_t{count} * uvSets * uvComponents, 0.0f);
    if (count == 0) continue;
    const uint32_t at = load->Word(r, 18);
    if (at == 0) return load->Fail("mesh vertex data missing");
    Mv1Cursor c = load->At(at);
    MeshVertex* v = m.meshVertices.data() + mesh.vertexFirst;
    // With kMeshSharedColour, one diffuse and one specular word precede the indexes and are copied
    // into every vertex in place of per-vertex colours.
    uint32_t shared[2] = {0, 0};
    if (flags & kMeshSharedColour) {
      shared[0] = c.U32();
      shared[1] = c.U32();
    }
    // A width of 0 means that index is not stored, and the vertex keeps its default.
    const uint32_t positionBytes = Mv1MeshIndexBytes(flags & kMeshPositionIndexMask);
    const uint32_t normalBytes = Mv1MeshIndexBytes((flags >> kMeshNormalIndexShift) & 3);
    const ModelFrame* frame = mesh.frame >= 0 ? &m.frames[mesh.frame] : nullptr;
    // Position and normal indexes refer to a frame's slices, so a mesh without a frame may not
    // carry them.
    if ((positionBytes || normalBytes) && !frame) return load->Fail("mesh indexes vertices without a frame");
    // One Need covers both index arrays. The colours, UVs and toon bits after them rely on c.ok
    // instead.
    if (!c.Need(uint64_t{count} * (positionBytes + normalBytes))) return load->Fail("mesh indices outside the file");
    if (positionBytes) {
      for (uint32_t k = 0; k < count; ++k) {
        v[k].position = c.Width(positionBytes);
        // Indexes are relative to this frame's own slice, so they are checked against the frame's
        // count, not the model-wide array.
        if (v[k].position >= static_cast<uint32_t>(frame->positionCount)) {
          return load->Fail("mesh position index out of range");
        }
      }
    }
    if (normalBytes) {
      for (uint32_t k = 0; k < count; ++k) {
        v[k].normal = c.Width(normalBytes);
        if (v[k].normal >= static_cast<uint32_t>(frame->normalCount)) {
          return load->Fail("mesh normal index out of range");
        }
      }
    }
    for (uint32_t k = 0; k < count && c.ok; ++k) {
      if (flags & kMeshSharedColour) {
        v[k].diffuse = shared[0];
        v[k].specular = shared[1];
      } else {
        v[k].diffuse = c.U32();
        v[k].specular = c.U32();
      }
    }
    float* uv = m.uvs.data() + mesh.uvFirst;
    for (uint32_t k = 0; k < count && c.ok; ++k) {
      for (uint32_t s = 0; s < uvSets; ++s) {
        // UVs are stored vertex-major, then by set, then by component. For example, vertex 2, set
        // 1, with 3 sets of 2 lands at (2*3+1)*2 = 14.
        float* dst = uv + (uint64_t{k} * uvSets + s) * uvComponents;
        if (flags & kMeshUvU16) {
          dst[0] = static_cast<float>(c.U16()) / 65535.0f;
          dst[1] = static_cast<float>(c.U16()) / 65535.0f;
        } else {
          dst[0] = c.F32();
          dst[1] = c.F32();
        }
      }
    }
    // Toon edge flags are packed one bit per vertex, low bit first, with a new byte every 8
    // vertices. Ten vertices read 2 bytes, and vertex 9 uses bit 1 of the second byte.
    if (flags & kMeshToonEdge) {
      uint8_t bits = 0;
      for (uint32_t k = 0; k < count && c.ok; ++k) {
        if (k % 8 == 0) bits = c.U8();
        v[k].toonEdge = (bits >> (k % 8)) & 1;
      }
    }
    if (!c.ok) return load->Fail("mesh vertex data outside the file");
  }
  if (vertexBytes > load->Header(kHwMeshVertexBytes)) return load->Fail("mesh vertex total too small");
  return true;
}

// Fills m.triangleLists by walking the records in load->lists.order and mapping each offset to its
// slot through lists.index. Each list must belong to a mesh and sit 0 to 0xFFFF places after that
// mesh's firstList. Its vertex indexes point into the mesh's vertices, and its triangle indexes
// point into the list's own vertices. Meshes must already be read. After the totals check, it lays
// out every mesh's faces.
bool Mv1ReadTriangleLists(Mv1Load* load) {
  ModelBase& m = *load->model;
  m.triangleLists.resize(load->lists.offsets.size());
  uint64_t typeVertices[3] = {0, 0, 0};
  uint64_t listVertices = 0;
  uint64_t listIndices = 0;
  // This is a list's position within its mesh's run of lists. Faces store it as a uint16, hence
  // the 0xFFFF limit.
  std::vector<int> listPosition(m.triangleLists.size(), 0);
  for (uint32_t r : load->lists.order) {
    const int index = load->lists.index.at(r);
    TriangleList& list = m.triangleLists[index];
    if (!load->Ref(load->meshes, load->Word(r, 3), &list.mesh, "mesh")) return false;
    if (list.mesh < 0) return load->Fail("triangle list without a mesh");
    const ModelMesh& mesh = m.meshes[list.mesh];
    if (mesh.firstList < 0 || index < mesh.firstList || index - mesh.firstList > 0xFFFF) {
      return load->Fail("triangle list outside its mesh's lists");
    }
    listPosition[index] = index - mesh.firstList;
    // The header holds the type as 16 bits at byte 16, the widths byte at 18, and the vertex and
    // index counts as 16 bits at 20 and 22, so each count is at most 65535.
    list.type = LoadU16(load->image + r + 16);
    list.widths = load->image[r + 18];
    const uint32_t count = LoadU16(load->image + r + 20);
    const uint32_t indices = LoadU16(load->image + r + 22);
    // Only types 0 to 2 have their own header totals; every type counts toward listVertices.
    if (list.type < 3) typeVertices[list.type] += count;
    listVertices += count;
    listIndices += indices;
    Mv1Cursor c = load->At(load->Word(r, 6));
    // A data offset of 0 is allowed only for an empty type-0 list.
    if (load->Word(r, 6) == 0 && (count || indices || list.type != 0)) return load->Fail("triangle list data missing");
    // Types 1 and 2 start with a 16-bit bone count and that many 16-bit bone numbers. Type 3
    // starts with a single maxBones value. Other types have no prefix.
    if (list.type == 1 || list.type == 2) {
      const uint32_t bones = c.U16();
      if (!c.Need(uint64_t{bones} * 2)) return load->Fail("triangle list bones outside the file");
      list.bones.resize(bones);
      for (uint32_t k = 0; k < bones; ++k) list.bones[k] = c.U16();
    } else if (list.type == 3) {
      list.maxBones = c.U16();
    }
    // Bits 0-1 of widths give the vertex index width, and bits 2-3 the triangle index width.
    const uint32_t vertexBytes = Mv1ListVertexIndexBytes(list.widths & 3);
    const uint32_t indexBytes = Mv1ListTriangleIndexBytes((list.widths >> 2) & 3);
    // One Need covers both arrays, so the reads below are all in bounds.
    if (!c.Need(uint64_t{count} * vertexBytes + uint64_t{indices} * indexBytes)) {
      return load->Fail("triangle list data outside the file");
    }
    if (!load->WithinBudget(m.listVertices.size() + count) || !load->WithinBudget(m.listIndices.size() + indices)) {
      return load->Fail("triangle list counts too large");
    }
    list.vertexFirst = static_cast<int>(m.listVertices.size());
    list.vertexCount = static_cast<int>(count);
    list.indexFirst = static_cast<int>(m.listIndices.size());
    list.indexCount = static_cast<int>(indices);
    m.listVertices.resize(m.listVertices.size() + count, 0);
    m.listIndices.resize(m.listIndices.size() + indices, 0);
    uint32_t* verts = m.listVertices.data() + list.vertexFirst;
    for (uint32_t k = 0; k < count; ++k) {
      verts[k] = c.Width(vertexBytes);
      if (verts[k] >= static_cast<uint32_t>(mesh.vertexCount)) return load->Fail("triangle list vertex out of range");
    }
    uint32_t* tris = m.listIndices.data() + list.indexFirst;
    for (uint32_t k = 0; k < indices; ++k) {
      tris[k] = c.Width(indexBytes);
      // Checking against the list's own count keeps verts[tris[k]] inside this list's slice when
      // faces are built.
      if (tris[k] >= count) return load->Fail("triangle index out of range");
    }
  }
  if (typeVertices[0] > load->Header(kHwType0Vertices) || typeVertices[1] > load->Header(kHwType1Vertices) ||
      typeVertices[2] > load->Header(kHwType2Vertices) || listVertices > load->Header(kHwListVertexCount) ||
      listIndices > load->Header(kHwListIndexCount)) {
    return load->Fail("triangle-list totals too small");
  }
  // Faces: every three triangle indices of a list make a face of its mesh,
  // appended in list order; each mesh's faces sit together.
  std::vector<uint64_t> faceCount(m.meshes.size(), 0);
  // Only whole triples make faces; for example, 8 indices give 2 faces and the last 2 are ignored.
  uint64_t totalFaces = 0;
  for (const TriangleList& list : m.triangleLists) {
    faceCount[list.mesh] += list.indexCount / 3;
    totalFaces += list.indexCount / 3;
  }
  if (totalFaces > load->Header(kHwFaceCount)) return load->Fail("face total too small");
  uint64_t next = 0;
  // Each mesh gets a contiguous run of faces at the running sum. For example, meshes with 4, 0 and
  // 2 faces start at 0, 4 and 4. A mesh may not exceed its faceCapacity.
  for (size_t i = 0; i < m.meshes.size(); ++i) {
    if (faceCount[i] > static_cast<uint64_t>(m.meshes[i].faceCapacity)) return load->Fail("mesh has too many faces");
    m.meshes[i].faceFirst = static_cast<int>(next);
    next += faceCount[i];
  }
  m.faces.resize(totalFaces);
  // A second pass in the same order places each face at the next free slot of its mesh's run,
  // counted by mesh.faceCount.
  for (uint32_t r : load->lists.order) {
    const int index = load->lists.index.at(r);
    const TriangleList& list = m.triangleLists[index];
    ModelMesh& mesh = m.meshes[list.mesh];
    // listCount becomes one past the highest list position seen for the mesh, so a gap in
    // positions still counts.
    mesh.listCount = std::max(mesh.listCount, listPosition[index] + 1);
    const uint32_t* verts = m.listVertices.data() + list.vertexFirst;
    const uint32_t* tris = m.listIndices.data() + list.indexFirst;
    for (int k = 0; k + 2 < list.indexCount; k += 3) {
      MeshFace& face = m.faces[mesh.faceFirst + mesh.faceCount++];
      face.list = static_cast<uint16_t>(listPosition[index]);
      face.type = static_cast<uint16_t>(list.type);
      // The triangle indexes go through the list's vertex table, so each corner is stored as a
      // mesh vertex index.
      face.vertex = {verts[tris[k]], verts[tris[k + 1]], verts[tris[k + 2]]};
    }
  }
  return true;
}

// For frames marked computeNormals, adds each face's unit normal, from the frame's meshes
// firstMesh to firstMesh + meshCount - 1, to the normals its corners index. It then normalises the
// frame's normals, giving an unweighted average of adjacent face directions. A negative firstMesh
// skips the frame's faces. It must run after Mv1ReadTriangleLists has built the faces.
bool Mv1ComputeNormals(Mv1Load* load) {
  ModelBase& m = *load->model;
  for (const ModelFrame& frame : m.frames) {
    if (!frame.computeNormals) continue;
    Vector3* normals = m.normals.data() + frame.normalFirst;
    const Vector3* positions = m.positions.data() + frame.positionFirst;
    for (int mi = frame.firstMesh; mi >= 0 && mi < frame.firstMesh + frame.meshCount; ++mi) {
      const ModelMesh& mesh = m.meshes[mi];
      const MeshVertex* v = m.meshVertices.data() + mesh.vertexFirst;
      for (int fi = 0; fi < mesh.faceCount; ++fi) {
        const MeshFace& face = m.faces[mesh.faceFirst + fi];
        // Corners are re-checked against this frame's counts before the positions and normals are
        // indexed.
        const MeshVertex* c[3] = {&v[face.vertex[0]], &v[face.vertex[1]], &v[face.vertex[2]]};
        bool inside = true;
        for (const MeshVertex* cv : c) {
          inside = inside && cv->position < static_cast<uint32_t>(frame.positionCount) &&
                   cv->normal < static_cast<uint32_t>(frame.normalCount);
        }
        if (!inside) return load->Fail("computed normals index outside the frame");
        const Vector3 p0 = positions[c[0]->position];
        const Vector3 p1 = positions[c[1]->position];
        const Vector3 p2 = positions[c[2]->position];
        const Vector3 a{p1.x - p0.x, p1.y - p0.y, p1.z - p0.z};
        const Vector3 b{p2.x - p0.x, p2.y - p0.y, p2.z - p0.z};
        // The cross product a × b follows the corner order. For example, p0=(0,0,0), p1=(1,0,0)
        // and p2=(0,1,0) give n=(0,0,1); swapping p1 and p2 flips it.
        const Vector3 n{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
        const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        // The negated comparison also skips a NaN length.
        if (!(length > 0.0f)) continue;  // a degenerate face adds nothing
        const Vector3 u{n.x / length, n.y / length, n.z / length};
        for (const MeshVertex* cv : c) {
          Vector3& dst = normals[cv->normal];
          dst = Vector3{dst.x + u.x, dst.y + u.y, dst.z + u.z};
        }
      }
    }
    // A sum of (0,0,2) becomes (0,0,1). Two opposite faces cancel, and a zero sum stays zero.
    for (int k = 0; k < frame.normalCount; ++k) {
      Vector3& n = normals[k];
      const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
      n = length > 0.0f ? Vector3{n.x / length, n.y / length, n.z / length} : Vector3{0.0f, 0.0f, 0.0f};
    }
  }
  return true;
}

// Variable data of the MV1 writer: frame vertices, mesh vertices, triangle
// list data and key data, each in the coding its record's fields ask for.
#include <algorithm>
#include <numbers>

#include "kitformats/mv1_writer_internal.h"

namespace {

// One full turn in radians; the angle codings of key values spread it over the 16-bit range.
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// q for value = base + unit * q.
uint32_t QuantiseWith(KeyQuantHeader h, float v) {
  float base = 0.0f;
  float unit = 0.0f;
  // A header that does not decode, or a zero unit, gives 0 for every value. Otherwise the value is
  // counted in units from base and clamped to 0..65535, so values below base store 0.
  if (!DecodeKeyQuantHeader(h, &base, &unit) || unit == 0.0f) return 0;
  return Mv1Quantise((static_cast<double>(v) - base) / unit, 0xFFFF);
}

// Coding 1 scales the clamped component by 127 into a signed byte, 2 by 32767 into a signed word,
// and 3 writes the float as is; any other coding writes nothing. lround rounds halves away from
// zero, so 0.5 becomes 64 in coding 1.
void WriteNormal(Mv1Out* out, uint32_t encoding, Vector3 n) {
  const float v[3] = {n.x, n.y, n.z};
  for (float c : v) {
    if (encoding == 1)
      out->U8(static_cast<uint8_t>(static_cast<int8_t>(std::lround(std::clamp(c, -1.0f, 1.0f) * 127.0f))));
    if (encoding == 2) {
      out->U16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(c, -1.0f, 1.0f) * 32767.0f))));
    }
    if (encoding == 3) out->F32(c);
  }
}

}  // namespace

KeyQuantHeader ChooseKeyQuantHeader(float low, float high) {
  KeyQuantHeader h;
  double base = 0.0;
  // A negative low lowers the base to a power of ten; a low at or above 0 leaves the base at 0 and
  // h.base at its default. Example: low -3 takes p from 1 to 10, so k is 1 and base is -10.
  if (low < 0.0f) {
    // The smallest -10^k at or below low (k = 0..15).
    int k = 0;
    double p = 1.0;
    while (k < 15 && p < -static_cast<double>(low)) {
      ++k;
      p *= 10.0;
    }
    h.base = static_cast<uint8_t>(0x40 | k);
    base = -p;
  }
  const double span = std::max(0.0, static_cast<double>(high) - base);
  // The smallest unit d * 10^e (d = 1..15, e = -7..7) with span / unit <= 65535.
  for (int e = -7; e <= 7; ++e) {
    const double scale = std::pow(10.0, e);
    for (int d = 1; d <= 15; ++d) {
      if (span / (d * scale) <= 65535.0) {
        // Negative exponents are coded as 8 - e, so e -4 becomes k 12. Example: low -3 and high 50
        // give a span of 60 from base -10. The first fit is d 10 at e -4, since 60 / 0.001 =
        // 60000, so h.unit is 10 | 0x40 | 0x80.
        const int k = e >= 0 ? e : 8 - e;
        h.unit = static_cast<uint8_t>(d | ((k & 7) << 4) | (k >= 8 ? 0x80 : 0));
        return h;
      }
    }
  }
  h.unit = 0x7F;  // 15 * 10^7: the widest unit
  return h;
}

bool Mv1WriteFrameVertices(Mv1Out* out, const ModelBase& model, const ModelFrame& frame, uint32_t* at) {
  *at = 0;
  if (frame.positionCount == 0) return true;
  // The low half holds the coding flags and the high half the weight slots per vertex. The slot
  // count must equal maxWeights, or the frame is refused.
  const uint32_t flags = frame.vertexFormat & 0xFFFF;
  const uint32_t slots = frame.vertexFormat >> 16;
  if (static_cast<int>(slots) != frame.maxWeights) return false;
  out->Align();
  *at = out->Size();
  const Vector3* p = model.positions.data() + frame.positionFirst;
  if (flags & kFramePositionsQuantised) {
    // Per axis, the minimum and the range are stored as floats, then each coordinate as a step out
    // of 60000. An axis spanning 2..4 stores 3 as 30000; a flat axis stores 0.
    float minimum[3] = {p[0].x, p[0].y, p[0].z};
    float maximum[3] = {p[0].x, p[0].y, p[0].z};
    for (int i = 0; i < frame.positionCount; ++i) {
      const float v[3] = {p[i].x, p[i].y, p[i].z};
      for (int k = 0; k < 3; ++k) {
        minimum[k] = std::min(minimum[k], v[k]);
        maximum[k] = std::max(maximum[k], v[k]);
      }
    }
    float range[3];
    for (int k = 0; k < 3; ++k) {
      range[k] = maximum[k] - minimum[k];
      out->F32(minimum[k]);
      out->F32(range[k]);
    }
    for (int i = 0; i < frame.positionCount; ++i) {
      const float v[3] = {p[i].x, p[i].y, p[i].z};
      for (int k = 0; k < 3; ++k) {
        const double q = range[k] > 0.0f ? (static_cast<double>(v[k]) - minimum[k]) / range[k] * 60000.0 : 0.0;
        out->U16(Mv1Quantise(q, 60000));
      }
    }
  } else {
    for (int i = 0; i < frame.positionCount; ++i) {
      out->F32(p[i].x);
      out->F32(p[i].y);
      out->F32(p[i].z);
    }
  }
  // A negative bone ends the vertex: it writes the all-ones index as a terminator and skips the
  // remaining slots, so vertices can take different byte counts. A real bone at or above that
  // terminator value fails the frame.
  if (!(flags & kFrameNoWeights) && slots > 0) {
    const bool wideIndex = (flags & kFrameWeightIndexU16) != 0;
    const bool wideValue = (flags & kFrameWeightValueU16) != 0;
    const SkinWeight* w = model.weights.data() + frame.weightFirst;
    for (int i = 0; i < frame.positionCount; ++i) {
      for (uint32_t s = 0; s < slots; ++s) {
        const SkinWeight& slot = w[static_cast<size_t>(i) * slots + s];
        if (slot.bone < 0) {
          out->Width(wideIndex ? 2 : 1, wideIndex ? 0xFFFF : 0xFF);
          break;
        }
        if (slot.bone >= (wideIndex ? 0xFFFF : 0xFF)) return false;
        out->Width(wideIndex ? 2 : 1, static_cast<uint32_t>(slot.bone));
        if (wideValue)
          out->U16(Mv1Quantise(slot.weight * 65535.0, 0xFFFF));
        else
          out->U8(Mv1Quantise(slot.weight * 255.0, 0xFF));
      }
    }
  }
  const Vector3* n = model.normals.data() + frame.normalFirst;
  for (int i = 0; i < frame.normalCount; ++i) WriteNormal(out, flags & kFrameNormalMask, n[i]);
  return true;
}

// The order is shared colour, position indices, normal indices, per-vertex colours, UVs and then
// toon-edge bits. A mesh with no vertices writes nothing and leaves *at at 0.
bool Mv1WriteMeshVertices(Mv1Out* out, const ModelBase& model, const ModelMesh& mesh, uint32_t* at) {
  *at = 0;
  if (mesh.vertexCount == 0) return true;
  out->Align();
  *at = out->Size();
  const MeshVertex* v = model.meshVertices.data() + mesh.vertexFirst;
  const uint32_t flags = mesh.vertexFlags;
  if (flags & kMeshSharedColour) {
    out->U32(v[0].diffuse);
    out->U32(v[0].specular);
  }
  const uint32_t positionBytes = Mv1MeshIndexBytes(flags & kMeshPositionIndexMask);
  const uint32_t normalBytes = Mv1MeshIndexBytes((flags >> kMeshNormalIndexShift) & 3);
  // This is the largest index each width can hold. A width of 0 skips that index array through the
  // loop condition.
  const uint64_t positionTop = positionBytes == 4 ? 0xFFFFFFFFull : (1ull << (8 * positionBytes)) - 1;
  const uint64_t normalTop = normalBytes == 4 ? 0xFFFFFFFFull : (1ull << (8 * normalBytes)) - 1;
  for (int i = 0; i < mesh.vertexCount && positionBytes; ++i) {
    if (v[i].position > positionTop) return false;
    out->Width(positionBytes, v[i].position);
  }
  for (int i = 0; i < mesh.vertexCount && normalBytes; ++i) {
    if (v[i].normal > normalTop) return false;
    out->Width(normalBytes, v[i].normal);
  }
  if (!(flags & kMeshSharedColour)) {
    for (int i = 0; i < mesh.vertexCount; ++i) {
      out->U32(v[i].diffuse);
      out->U32(v[i].specular);
    }
  }
  // Only the first two components of each set are written, though sets are uvComponents apart. The
  // u16 coding clamps values outside 0..1.
  const float* uv = model.uvs.data() + mesh.uvFirst;
  for (int i = 0; i < mesh.vertexCount; ++i) {
    for (int s = 0; s < mesh.uvSets; ++s) {
      const float* src = uv + (static_cast<size_t>(i) * mesh.uvSets + s) * mesh.uvComponents;
      for (int k = 0; k < 2; ++k) {
        if (flags & kMeshUvU16)
          out->U16(Mv1Quantise(src[k] * 65535.0, 0xFFFF));
        else
          out->F32(src[k]);
      }
    }
  }
  // Eight vertices fit in each byte, with vertex i + k in bit k; 10 vertices give two bytes.
  if (flags & kMeshToonEdge) {
    for (int i = 0; i < mesh.vertexCount; i += 8) {
      uint32_t bits = 0;
      for (int k = 0; k < 8 && i + k < mesh.vertexCount; ++k) bits |= static_cast<uint32_t>(v[i + k].toonEdge & 1) << k;
      out->U8(bits);
    }
  }
  return true;
}

// Unlike the vertex writers, this sets *at even for an empty list.
bool Mv1WriteListData(Mv1Out* out, const ModelBase& model, const TriangleList& list, uint32_t* at) {
  out->Align();
  *at = out->Size();
  if (list.vertexCount > 0xFFFF || list.indexCount > 0xFFFF) return false;
  if (list.type == 1 || list.type == 2) {
    out->U16(static_cast<uint32_t>(list.bones.size()));
    for (uint16_t b : list.bones) out->U16(b);
  } else if (list.type == 3) {
    out->U16(list.maxBones);
  }
  // Any bit above the chosen width fails the list: with 1-byte indices, 300 >> 8 is 1, so 300 is
  // refused.
  const uint32_t vertexBytes = Mv1ListVertexIndexBytes(list.widths & 3);
  const uint32_t indexBytes = Mv1ListTriangleIndexBytes((list.widths >> 2) & 3);
  for (int i = 0; i < list.vertexCount; ++i) {
    const uint32_t v = model.listVertices[list.vertexFirst + i];
    if (vertexBytes < 4 && v >> (8 * vertexBytes)) return false;
    out->Width(vertexBytes, v);
  }
  for (int i = 0; i < list.indexCount; ++i) {
    const uint32_t v = model.listIndices[list.indexFirst + i];
    if (indexBytes < 4 && v >> (8 * indexBytes)) return false;
    out->Width(indexBytes, v);
  }
  return true;
}

bool Mv1WriteKeyData(Mv1Out* out, const ModelBase& model, const KeySet& set, const Mv1KeyQuantChoice& quant,
                     uint32_t* at) {
  out->Align();
  *at = out->Size();
  const uint32_t flags = set.flags;
  const uint32_t count = static_cast<uint32_t>(set.keyCount);
  const float* times = model.keyTimes.data() + set.timeFirst;
  if (set.target == static_cast<int>(ModelKeyTarget::kShape)) out->U16(static_cast<uint32_t>(set.targetWord));
  // kKeySingle is checked before the count widths: it stores no count and needs exactly one key.
  if (flags & kKeySingle) {
    if (count != 1) return false;
  } else if (flags & kKeyCountU8) {
    if (count > 0xFF) return false;
    out->U8(count);
  } else if (flags & kKeyCountU16) {
    if (count > 0xFFFF) return false;
    out->U16(count);
  } else {
    out->U32(count);
  }
  if (flags & kKeySingle) {
    // one key at time 0: nothing stored
  } else if (flags & kKeyUniform) {
    // Only the first two times are read. The u16 codings round to whole numbers, so a start of 2.4
    // is stored as 2.
    const float start = count ? times[0] : 0.0f;
    const float step = count > 1 ? times[1] - times[0] : 1.0f;
    if (flags & kKeyStartU16)
      out->U16(Mv1Quantise(start, 0xFFFF));
    else if (!(flags & kKeyStartZero))
      out->F32(start);
    if (flags & kKeyStepU16)
      out->U16(Mv1Quantise(step, 0xFFFF));
    else
      out->F32(step);
  } else if (flags & kKeyTimesQuantised) {
    float low = count ? times[0] : 0.0f;
    float high = low;
    for (uint32_t i = 0; i < count; ++i) {
      low = std::min(low, times[i]);
      high = std::max(high, times[i]);
    }
    const KeyQuantHeader h = quant.times ? *quant.times : ChooseKeyQuantHeader(low, high);
    out->U8(h.base);
    out->U8(h.unit);
    for (uint32_t i = 0; i < count; ++i) out->U16(QuantiseWith(h, times[i]));
  } else {
    for (uint32_t i = 0; i < count; ++i) out->F32(times[i]);
  }
  const size_t values = static_cast<size_t>(count) * ModelKeyValueCount(set.kind);
  if (values == 0) return true;
  const float* v = model.keyValues.data() + set.valueFirst;
  if (!(flags & kKeyValuesQuantised)) {
    for (size_t i = 0; i < values; ++i) out->F32(v[i]);
  } else if (flags & kKeyValuesSignedAngle) {
    // Shifting by π maps -π..π onto 0..65535, so 0 becomes 32767.5, rounded to 32768. The plain
    // angle coding stores negative angles as 0.
    for (size_t i = 0; i < values; ++i) out->U16(Mv1Quantise((v[i] + std::numbers::pi) * 65535.0 / kTwoPi, 0xFFFF));
  } else if (flags & kKeyValuesAngle) {
    for (size_t i = 0; i < values; ++i) out->U16(Mv1Quantise(v[i] * 65535.0 / kTwoPi, 0xFFFF));
  } else {
    // One header covers every component of every key.
    float low = v[0];
    float high = v[0];
    for (size_t i = 0; i < values; ++i) {
      low = std::min(low, v[i]);
      high = std::max(high, v[i]);
    }
    const KeyQuantHeader h = quant.values ? *quant.values : ChooseKeyQuantHeader(low, high);
    out->U8(h.base);
    out->U8(h.unit);
    for (size_t i = 0; i < values; ++i) out->U16(QuantiseWith(h, v[i]));
  }
  return true;
}

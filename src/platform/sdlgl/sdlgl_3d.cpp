#include "platform/sdlgl/sdlgl_3d.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/kit_math.h"
#include "platform/kit_system.h"
#include "platform/sdlgl/sdlgl_3d_internal.h"
#include "platform/sdlgl/sdlgl_draw2d.h"
#include "platform/sdlgl/sdlgl_driver_clock.h"
#include "platform/sdlgl/sdlgl_sprite_batch.h"

namespace {

// ---- Billboards and lines -------------------------------------------------

// A corner of a billboard, an end of a line, or a corner of a model triangle
// drawn among them. `flags`: bit 0 the texture's alpha counts, bit 1
// textured, bit 2 fog on, bits 3-4 how the colour is blended (kBlend*
// below). `model`: bit 0 a model triangle, bits 1-2 the faces it culls (1
// those facing away, 2 those facing the camera), bit 3 lit. A model corner
// is in world space. Fog start and end travel with the vertex, so fog
// changes between draws keep one batch.
struct PrimVertex {
  float x, y, z;
  float u, v;
  uint8_t colour[4];
  uint8_t unit;
  uint8_t flags;
  uint8_t model;
  uint8_t padding;
  float fogStart, fogEnd;
};
static_assert(sizeof(PrimVertex) == 36);

// What a model corner adds, in a second stream that only batches holding
// model triangles have (zero for their other vertices): the normal (not
// normalised) and its mesh's entry in the plan's material table.
struct PrimModelTerms {
  float normal[3];
  uint32_t material;
};
static_assert(sizeof(PrimModelTerms) == 16);

// An entry of the material table (three RGBA texels of a float texture
// buffer): the diffuse term with the diffuse alpha, the ambient term with
// the instance's opacity, the emissive term. Entry 0 is all zero: the terms
// of the billboards and lines in a batch with model triangles.
struct PrimMaterial {
  float diffuse[4];
  float ambient[4];
  float emissive[4];
  bool operator==(const PrimMaterial&) const = default;
};
static_assert(sizeof(PrimMaterial) == 48);

constexpr int kPrimQuads = 16384;
constexpr int kPrimTextureUnits = 8;
// The texture unit of the material table, after the batches' textures.
constexpr int kPrimMaterialUnit = kPrimTextureUnits;
// Each material entry belongs to a mesh that brought at least one triangle
// (a quad of the store), so a plan's table fits the smallest texture buffer
// GL allows (65,536 texels).
static_assert((kPrimQuads + 1) * 3 <= 65536);
constexpr int kMaxPlannedBatches = 1024;

// How a vertex's colour meets the target. Over and add share one GL blend
// (premultiplied colour: "over" outputs (c*a, a), "add" outputs (c*a, 0);
// with source factor one and destination factor 1 - source alpha these give
// c*a + dst*(1-a) and c*a + dst, with the target's alpha as each kit mode
// leaves it), so alpha-blended and additive billboards share batches and
// keep their order within one draw. Subtract and multiply have GL blends of
// their own.
constexpr uint8_t kBlendOver = 0;
constexpr uint8_t kBlendAddKind = 1;
constexpr uint8_t kBlendStraight = 2;
constexpr uint8_t kBlendMultiplyKind = 3;

uint8_t BlendKind(int mode) {
  switch (mode) {
    case 2:
      return kBlendAddKind;
    case 3:
      return kBlendStraight;
    case 11:
      return kBlendMultiplyKind;
    default:
      return kBlendOver;
  }
}

// What a batch of primitives shares; a draw joins only a batch of equal key.
struct PrimKey {
  bool lines = false;
  int blendClass = 0;
  bool depthTest = false;
  bool depthWrite = false;
  float fogColour[3] = {};
  bool operator==(const PrimKey&) const = default;
};

// A texture unit of a batch: the texture and the sampler it is read with.
struct PrimUnit {
  GLuint texture = 0;
  GLuint sampler = 0;
  bool operator==(const PrimUnit&) const = default;
};

// Vertices [firstVertex, firstVertex + count) of a batch whose model terms
// are its terms from firstTerm on.
struct TermRun {
  int firstVertex;
  int count;
  int firstTerm;
};

struct PrimBatch {
  PrimKey key;
  View3DState view;  // camera and fog colour of the batch
  PrimUnit units[kPrimTextureUnits] = {};
  int textureCount = 0;
  bool hasModels = false;  // holds model triangles
  // The model terms of its model triangles' corners, and the runs of its
  // vertices they belong to; its other vertices get zero terms.
  std::vector<PrimModelTerms> terms;
  std::vector<TermRun> termRuns;
  // The light of its model triangles (set by the first of them).
  bool lit = false;
  Vector3 lightDirection{0.0f, 0.0f, 0.0f};
  std::vector<PrimVertex> vertices;
  int planIndex = -1;
  int firstVertex = 0;  // in the uploaded store
};

// The programs come in two kinds: for batches of billboards and lines only,
// and for batches that also hold model triangles (with the model shading;
// software renderers run both sides of a branch, so batches without model
// triangles do not pay for it).
std::string PrimVertexShader(bool models) {
  return std::string("#version 330 core\n") + (models ? "#define MODELS\n" : "") + R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aTexCoord;
layout(location = 2) in vec4 aColour;
layout(location = 3) in uvec3 aUnitFlags;
layout(location = 4) in vec2 aFog;
#ifdef MODELS
layout(location = 5) in vec3 aNormal;
layout(location = 6) in uint aMaterial;
uniform samplerBuffer uMaterials;
#endif
uniform mat4 uViewClip;
uniform mat4 uView;
out vec2 vTexCoord;
out float vDepth;
flat out uint vUnit;
flat out uint vFlags;
flat out vec2 vFog;
flat out uint vModel;
// The colour terms: base = min(diffuse * lambert + ambient + emissive, 1),
// alpha = texture alpha * alphaScale.x * alphaScale.y. A billboard's
// colour is the ambient term (the kit gives its corners one colour).
flat out vec3 vDiffuse;
flat out vec3 vAmbient;
flat out vec3 vEmissive;
flat out vec2 vAlphaScale;
out vec3 vNormal;
void main() {
  vec4 p = vec4(aPosition, 1.0);
#ifdef MODELS
  bool model = (aUnitFlags.z & 1u) != 0u;
  int entry = int(aMaterial) * 3;
  vec4 diffuse = texelFetch(uMaterials, entry);
  vec4 ambient = texelFetch(uMaterials, entry + 1);
  vDiffuse = diffuse.rgb;
  vAmbient = model ? ambient.rgb : aColour.rgb;
  vEmissive = texelFetch(uMaterials, entry + 2).rgb;
  vAlphaScale = model ? vec2(diffuse.a, ambient.a) : vec2(aColour.a, 1.0);
  vNormal = dot(aNormal, aNormal) > 0.0 ? normalize(aNormal) : vec3(0.0);
#else
  vDiffuse = vec3(0.0);
  vAmbient = aColour.rgb;
  vEmissive = vec3(0.0);
  vAlphaScale = vec2(aColour.a, 1.0);
  vNormal = vec3(0.0);
#endif
  gl_Position = uViewClip * p;
  vDepth = (uView * p).z;
  vTexCoord = aTexCoord;
  vUnit = aUnitFlags.x;
  vFlags = aUnitFlags.y;
  vModel = aUnitFlags.z;
  vFog = aFog;
}
)";
}

// The fragment program for batches of up to `units` textures (constant
// indexes, as GLSL 3.30 requires; fewer units branch less). Billboards and
// model triangles share one formula, so software renderers, which run both
// sides of a branch, pay little for holding both: a billboard's terms make
// it t.rgb * colour and (t.a or 1) * alpha exactly; a model's make the model
// program's min(diffuse * lambert + ambient + emissive, 1) * t.rgb and
// diffuse alpha * t.a * opacity (a model triangle counts its texture alpha).
std::string PrimFragmentShader(int units, bool models) {
  std::string cases;
  for (int i = 0; i + 1 < units; ++i) {
    cases += "    case " + std::to_string(i) + "u: return texture(uTextures[" + std::to_string(i) + "], vTexCoord);\n";
  }
  cases += "    default: return texture(uTextures[" + std::to_string(units - 1) + "], vTexCoord);\n";
  return std::string("#version 330 core\n") + (models ? "#define MODELS\n" : "") + R"(
uniform sampler2D uTextures[)" +
         std::to_string(units) + R"(];
in vec2 vTexCoord;
in float vDepth;
flat in uint vUnit;
flat in uint vFlags;
flat in vec2 vFog;
flat in uint vModel;
flat in vec3 vDiffuse;
flat in vec3 vAmbient;
flat in vec3 vEmissive;
flat in vec2 vAlphaScale;
in vec3 vNormal;
uniform vec3 uLightDirection;
out vec4 fragColour;
)" + kFogGlsl +
         R"(
vec4 Texel() {
  switch (vUnit) {
)" + cases +
         R"(  }
}
void main() {
  bool textureAlpha = (vFlags & 1u) != 0u;
  bool model = (vModel & 1u) != 0u;
  vec4 t = (vFlags & 2u) != 0u ? Texel() : vec4(1.0);
  if (!model && textureAlpha && t.a <= 0.0) discard;
  float lambert = 1.0;
#ifdef MODELS
  uint cull = (vModel >> 1u) & 3u;
  if ((cull == 1u && !gl_FrontFacing) || (cull == 2u && gl_FrontFacing)) discard;
  if ((vModel & 8u) != 0u) {
    vec3 n = dot(vNormal, vNormal) > 0.0 ? normalize(vNormal) : vec3(0.0);
    lambert = max(dot(n, -uLightDirection), 0.0);
  }
#endif
  float a = (textureAlpha ? t.a : 1.0) * vAlphaScale.x * vAlphaScale.y;
  if (model && a <= 0.0) discard;
  vec3 base = min(vDiffuse * lambert + vAmbient + vEmissive, vec3(1.0));
  vec3 c = ApplyFog(t.rgb * base, vDepth, vec3((vFlags & 4u) != 0u ? 1.0 : 0.0, vFog));
  uint blend = (vFlags >> 3u) & 3u;
  if (blend == 0u) {
    fragColour = vec4(c * a, a);
  } else if (blend == 1u) {
    fragColour = vec4(c * a, 0.0);
  } else if (blend == 2u) {
    fragColour = vec4(c, a);
  } else {
    fragColour = vec4(mix(vec3(1.0), c, a), 1.0);
  }
}
)";
}

constexpr int kPrimProgramUnits[] = {1, 2, 4, 8};
constexpr int kPrimProgramCount = 4;
static_assert(kPrimProgramUnits[kPrimProgramCount - 1] == kPrimTextureUnits);

struct PrimProgram {
  GlProgram program;
  SceneUniforms scene;
  GLint lightDirection = -1;
};

struct Primitives {
  PrimProgram programs[2][kPrimProgramCount];  // [holds model triangles][units]
  GlVertexArray vertexArray;
  GlVertexArray modelVertexArray;
  GlBuffer vertices;
  GlBuffer indices;
  GlSampler samplers[2];
  std::vector<PrimBatch> batches;  // the first `batchCount` are in use
  int batchCount = 0;
  int queuedQuads = 0;                    // quads of the store the batches need (lines padded)
  std::vector<PrimModelTerms> zeroTerms;  // zero terms to upload from
  GlBuffer terms;
  // The plan's material table (entry 0 zero), in a texture buffer.
  std::vector<PrimMaterial> materials{PrimMaterial{}};
  GlBuffer materialBuffer;
  GlTexture materialTexture;
};

struct State3DDevice {
  bool started = false;
  Primitives prims;
  bool takingSprites = false;  // a 3D draw is sending the 2D sprites first
  bool sending = false;
  bool strict = false;
  DrawPlan plan;
  View3DState planView;  // the camera of the planned draws
  GlView planMatrices;
  uint64_t drawCalls = 0;
};

State3DDevice& Device() {
  static State3DDevice device;
  return device;
}

int QuadsFor(const PrimBatch& b) { return static_cast<int>((b.vertices.size() + 3) / 4); }

// Fills a fresh store of `bytes` in `buffer` with the pieces `write` copies
// in (given the mapped store, or null when it could not be mapped and the
// pieces go in with glBufferSubData). A fresh store: the driver may keep
// drawing from the old one.
template <typename Write>
void FillStreamStore(GLuint buffer, size_t bytes, Write write) {
  void* store = nullptr;
  {
    DriverTimeSection driver;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_DRAW);
    store = glMapBufferRange(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes),
                             GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
  }
  write(static_cast<uint8_t*>(store));
  if (store != nullptr) {
    DriverTimeSection driver;
    glUnmapBuffer(GL_ARRAY_BUFFER);
  }
}

// Copies `count` items to byte `offset` of the stream store being filled.
template <typename T>
void CopyIntoStore(uint8_t* store, size_t offset, const T* items, size_t count) {
  if (count == 0) return;
  if (store != nullptr) {
    std::memcpy(store + offset, items, count * sizeof(T));
    return;
  }
  DriverTimeSection driver;
  glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(count * sizeof(T)), items);
}

// Uploads the batches' vertices, straight from each batch, into one store.
// Batches holding model triangles come first, so the model terms' store
// covers only them (the other batches are drawn without it). Each batch
// starts on a whole quad of the index store; the padding after a batch of
// lines is never drawn.
void UploadPrimBatches() {
  Primitives& p = Device().prims;
  if (p.batchCount == 0) return;
  size_t vertices = 0;
  size_t modelVertices = 0;
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < p.batchCount; ++i) {
      PrimBatch& b = p.batches[static_cast<size_t>(i)];
      if (b.hasModels != (pass == 0)) continue;
      b.firstVertex = static_cast<int>(vertices);
      vertices += static_cast<size_t>(QuadsFor(b)) * 4;
    }
    if (pass == 0) modelVertices = vertices;
  }
  FillStreamStore(p.vertices.get(), vertices * sizeof(PrimVertex), [&p](uint8_t* store) {
    for (int i = 0; i < p.batchCount; ++i) {
      const PrimBatch& b = p.batches[static_cast<size_t>(i)];
      CopyIntoStore(store, static_cast<size_t>(b.firstVertex) * sizeof(PrimVertex), b.vertices.data(),
                    b.vertices.size());
    }
  });
  if (modelVertices == 0) return;
  FillStreamStore(p.terms.get(), modelVertices * sizeof(PrimModelTerms), [&p](uint8_t* store) {
    std::vector<PrimModelTerms>& zeros = p.zeroTerms;
    for (int i = 0; i < p.batchCount; ++i) {
      const PrimBatch& b = p.batches[static_cast<size_t>(i)];
      if (!b.hasModels) continue;
      auto put = [store, &b](int vertex, const PrimModelTerms* terms, int count) {
        CopyIntoStore(store,
                      (static_cast<size_t>(b.firstVertex) + static_cast<size_t>(vertex)) * sizeof(PrimModelTerms),
                      terms, static_cast<size_t>(count));
      };
      auto putZeros = [store, &b, &put, &zeros](int vertex, int count) {
        if (count <= 0) return;
        if (store != nullptr) {
          std::memset(
              store + (static_cast<size_t>(b.firstVertex) + static_cast<size_t>(vertex)) * sizeof(PrimModelTerms), 0,
              static_cast<size_t>(count) * sizeof(PrimModelTerms));
          return;
        }
        if (zeros.size() < static_cast<size_t>(count)) zeros.resize(static_cast<size_t>(count));
        put(vertex, zeros.data(), count);
      };
      int next = 0;
      for (const TermRun& run : b.termRuns) {
        putZeros(next, run.firstVertex - next);
        put(run.firstVertex, b.terms.data() + run.firstTerm, run.count);
        next = run.firstVertex + run.count;
      }
      putZeros(next, static_cast<int>(b.vertices.size()) - next);
    }
  });
  DriverTimeSection driver;
  glBindBuffer(GL_TEXTURE_BUFFER, p.materialBuffer.get());
  glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(p.materials.size() * sizeof(PrimMaterial)),
               p.materials.data(), GL_STREAM_DRAW);
}

void DrawPrimBatch(int index) {
  Primitives& p = Device().prims;
  const PrimBatch& b = p.batches[static_cast<size_t>(index)];
  if (b.vertices.empty()) return;
  int chosen = 0;
  while (kPrimProgramUnits[chosen] < b.textureCount) ++chosen;
  PrimProgram& program = p.programs[b.hasModels ? 1 : 0][chosen];
  glUseProgram(program.program.get());
  SetSceneUniforms(&program.scene, b.view);
  if (b.key.blendClass == 0) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
  } else {
    ApplyKitBlendMode(b.key.blendClass);
  }
  // Billboards and lines are seen from both sides.
  ApplyRasterState(b.key.depthTest, b.key.depthWrite, 0, false);
  for (int i = 0; i < b.textureCount; ++i) {
    glActiveTexture(GL_TEXTURE0 + i);
    glBindTexture(GL_TEXTURE_2D, b.units[i].texture);
    glBindSampler(i, b.units[i].sampler);
  }
  if (b.lit) {
    glUniform3f(program.lightDirection, b.lightDirection.x, b.lightDirection.y, b.lightDirection.z);
  }
  if (b.hasModels) {
    glActiveTexture(GL_TEXTURE0 + kPrimMaterialUnit);
    glBindTexture(GL_TEXTURE_BUFFER, p.materialTexture.get());
  }
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(b.hasModels ? p.modelVertexArray.get() : p.vertexArray.get());
  if (b.key.lines) {
    glDrawArrays(GL_LINES, b.firstVertex, static_cast<GLsizei>(b.vertices.size()));
  } else {
    const size_t firstIndex = static_cast<size_t>(b.firstVertex) / 4 * 6;
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.vertices.size() / 4 * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(firstIndex * sizeof(GLuint)));
  }
  CountDrawCall();
  glBindVertexArray(0);
}

void ClearPrimBatches() {
  Primitives& p = Device().prims;
  for (int i = 0; i < p.batchCount; ++i) p.batches[static_cast<size_t>(i)].vertices.clear();
  p.batchCount = 0;
  p.queuedQuads = 0;
  p.materials.resize(1);
}

// The unit of `unit` in batch b, adding it when there is room; -1 when the
// batch has no room for it.
int UnitIn(PrimBatch& b, PrimUnit unit, bool add) {
  if (unit.texture == 0) return 0;
  for (int i = 0; i < b.textureCount; ++i) {
    if (b.units[i] == unit) return i;
  }
  if (b.textureCount == kPrimTextureUnits) return -1;
  if (add) b.units[b.textureCount++] = unit;
  return add ? b.textureCount - 1 : b.textureCount;
}

// Whether batch b has units for all of `units` together.
bool UnitsFit(const PrimBatch& b, const PrimUnit* units, int count) {
  int missing = 0;
  for (int k = 0; k < count; ++k) {
    if (units[k].texture == 0) continue;
    bool found = false;
    for (int i = 0; i < b.textureCount && !found; ++i) found = b.units[i] == units[k];
    for (int j = 0; j < k && !found; ++j) found = units[j] == units[k];
    if (!found) ++missing;
  }
  return b.textureCount + missing <= kPrimTextureUnits;
}

PrimKey KeyOf(const View3DState& view, bool lines, int blendMode) {
  PrimKey k;
  k.lines = lines;
  k.blendClass = BillboardBlendClass(blendMode);
  k.depthTest = view.depthTest;
  k.depthWrite = view.depthWrite;
  k.fogColour[0] = view.fogColour.r;
  k.fogColour[1] = view.fogColour.g;
  k.fogColour[2] = view.fogColour.b;
  return k;
}

// The batch a draw of `key` with footprint `footprint` goes into: the newest
// batch of its key when the draw may join it (units for its textures, the
// same light for lit model triangles), else a new one. Records the draw in
// the plan.
PrimBatch& BatchFor(const PrimKey& key, const View3DState& view, const DrawFootprint& footprint, const PrimUnit* units,
                    int unitCount, const Vector3* light, DrawPlan* plan) {
  Primitives& p = Device().prims;
  int chosen = -1;
  for (int i = p.batchCount - 1; i >= 0; --i) {
    PrimBatch& b = p.batches[static_cast<size_t>(i)];
    if (!(b.key == key)) continue;
    const bool sameLight = light == nullptr || !b.lit || b.lightDirection == *light;
    if (sameLight && UnitsFit(b, units, unitCount) && plan->CanJoin(b.planIndex, footprint)) chosen = i;
    break;
  }
  if (chosen < 0) {
    if (!PlanHasRoom(1)) {
      SendPlan();
      const GlView* matrices = nullptr;
      plan = &Prepare3DDraw(view, &matrices);
    }
    if (static_cast<int>(p.batches.size()) == p.batchCount) p.batches.emplace_back();
    chosen = p.batchCount++;
    PrimBatch& b = p.batches[static_cast<size_t>(chosen)];
    b.key = key;
    b.view = view;
    b.textureCount = 0;
    b.hasModels = false;
    b.terms.clear();
    b.termRuns.clear();
    b.lit = false;
    b.vertices.clear();
    b.planIndex = plan->AddBatch(PlannedBatch{kPlanPrimitives, chosen});
  }
  PrimBatch& b = p.batches[static_cast<size_t>(chosen)];
  if (light != nullptr) {
    b.lit = true;
    b.lightDirection = *light;
  }
  plan->Record(b.planIndex, footprint);
  return b;
}

// Queues one primitive (a quad of 4 corners, or a line of 2 ends) sampling
// `unit` (texture 0 for none).
void QueuePrimitive(const PrimKey& key, const View3DState& view, PrimUnit unit, bool textureAlpha, int blendMode,
                    const Vertex3D* corners, const float (*uv)[2], int count) {
  State3DDevice& d = Device();
  Primitives& p = d.prims;
  if (p.queuedQuads + 2 > kPrimQuads) SendPlan();
  const GlView* matrices = nullptr;
  DrawPlan* plan = &Prepare3DDraw(view, &matrices);
  Vector3 points[4];
  for (int i = 0; i < count; ++i) points[i] = corners[i].position;
  const DrawFootprint footprint = ProjectFootprint(*matrices, points, count, view.depthTest, false);
  PrimBatch& b = BatchFor(key, view, footprint, &unit, 1, nullptr, plan);
  const int before = QuadsFor(b);
  const uint8_t unitIndex = static_cast<uint8_t>(UnitIn(b, unit, true));
  const uint8_t flags = static_cast<uint8_t>((textureAlpha ? 1 : 0) | (unit.texture != 0 ? 2 : 0) |
                                             (view.fogOn ? 4 : 0) | (BlendKind(blendMode) << 3));
  for (int i = 0; i < count; ++i) {
    const Vertex3D& c = corners[i];
    b.vertices.push_back(PrimVertex{c.position.x,
                                    c.position.y,
                                    c.position.z,
                                    uv[i][0],
                                    uv[i][1],
                                    {c.colour[0], c.colour[1], c.colour[2], c.colour[3]},
                                    unitIndex,
                                    flags,
                                    0,
                                    0,
                                    view.fogStart,
                                    view.fogEnd});
  }
  p.queuedQuads += QuadsFor(b) - before;
  Finish3DDraw();
}

// Sends every queued 3D draw (the 2D sprite batch calls this first).
void SpriteHook() {
  if (Device().takingSprites || !Device().started) return;
  SendPlan();
}

// The attributes 0-4 of a PrimVertex in the bound vertex buffer.
void SetPrimVertexAttributes() {
  const GLsizei stride = sizeof(PrimVertex);
  auto at = [](size_t offset) { return reinterpret_cast<void*>(offset); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(PrimVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(PrimVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(PrimVertex, colour)));
  glEnableVertexAttribArray(3);
  glVertexAttribIPointer(3, 3, GL_UNSIGNED_BYTE, stride, at(offsetof(PrimVertex, unit)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(PrimVertex, fogStart)));
}

bool StartPrimitives() {
  Primitives& p = Device().prims;
  for (int k = 0; k < 2 * kPrimProgramCount; ++k) {
    const int i = k % kPrimProgramCount;
    const bool models = k >= kPrimProgramCount;
    PrimProgram& program = p.programs[models ? 1 : 0][i];
    const std::string vertex = PrimVertexShader(models);
    const std::string fragment = PrimFragmentShader(kPrimProgramUnits[i], models);
    program.program = BuildGlProgram(vertex.c_str(), fragment.c_str(), "3D primitive");
    if (!program.program) return false;
    program.scene = SceneUniforms{};
    LocateSceneUniforms(program.program.get(), &program.scene);
    glUseProgram(program.program.get());
    for (int u = 0; u < kPrimProgramUnits[i]; ++u) {
      const std::string name = "uTextures[" + std::to_string(u) + "]";
      glUniform1i(glGetUniformLocation(program.program.get(), name.c_str()), u);
    }
    program.lightDirection = glGetUniformLocation(program.program.get(), "uLightDirection");
    if (models) glUniform1i(glGetUniformLocation(program.program.get(), "uMaterials"), kPrimMaterialUnit);
  }
  p.materialBuffer = MakeGlBuffer();
  p.materialTexture = MakeGlTexture();
  glBindBuffer(GL_TEXTURE_BUFFER, p.materialBuffer.get());
  glBufferData(GL_TEXTURE_BUFFER, sizeof(PrimMaterial), nullptr, GL_STREAM_DRAW);
  glBindTexture(GL_TEXTURE_BUFFER, p.materialTexture.get());
  glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, p.materialBuffer.get());
  glBindTexture(GL_TEXTURE_BUFFER, 0);
  p.materials.assign(1, PrimMaterial{});

  for (int i = 0; i < 2; ++i) {
    p.samplers[i] = MakeGlSampler();
    const GLint filter = i == 1 ? GL_LINEAR : GL_NEAREST;
    glSamplerParameteri(p.samplers[i].get(), GL_TEXTURE_MIN_FILTER, filter);
    glSamplerParameteri(p.samplers[i].get(), GL_TEXTURE_MAG_FILTER, filter);
    glSamplerParameteri(p.samplers[i].get(), GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(p.samplers[i].get(), GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  p.vertexArray = MakeGlVertexArray();
  p.vertices = MakeGlBuffer();
  p.indices = MakeGlBuffer();
  glBindVertexArray(p.vertexArray.get());
  glBindBuffer(GL_ARRAY_BUFFER, p.vertices.get());
  std::vector<GLuint> indices(static_cast<size_t>(kPrimQuads) * 6);
  for (GLuint q = 0; q < kPrimQuads; ++q) {
    const GLuint quad[6] = {q * 4, q * 4 + 1, q * 4 + 2, q * 4, q * 4 + 2, q * 4 + 3};
    std::memcpy(&indices[q * 6], quad, sizeof quad);
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, p.indices.get());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
               GL_STATIC_DRAW);
  auto at = [](size_t offset) { return reinterpret_cast<void*>(offset); };
  SetPrimVertexAttributes();
  glBindVertexArray(0);
  // The same with the model terms' stream, for batches holding model
  // triangles.
  p.modelVertexArray = MakeGlVertexArray();
  p.terms = MakeGlBuffer();
  glBindVertexArray(p.modelVertexArray.get());
  glBindBuffer(GL_ARRAY_BUFFER, p.vertices.get());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, p.indices.get());
  SetPrimVertexAttributes();
  glBindBuffer(GL_ARRAY_BUFFER, p.terms.get());
  const GLsizei termStride = sizeof(PrimModelTerms);
  glEnableVertexAttribArray(5);
  glVertexAttribPointer(5, 3, GL_FLOAT, GL_FALSE, termStride, at(offsetof(PrimModelTerms, normal)));
  glEnableVertexAttribArray(6);
  glVertexAttribIPointer(6, 1, GL_UNSIGNED_INT, termStride, at(offsetof(PrimModelTerms, material)));
  glBindVertexArray(0);
  p.batchCount = 0;
  p.queuedQuads = 0;
  return true;
}

// ---- KitModelOps ----------------------------------------------------------

void DrawModel(const ModelDrawItem& item, const View3DState& view) {
  if (!Device().started) return;
  QueueModel(item, view);
}

void ForgetModel(const ModelBase* base) {
  if (!Device().started) return;
  ForgetGpuModel(base);
}

void DrawLines(const Vertex3D* vertices, int count, int blendMode, const View3DState& view) {
  if (!Device().started || !vertices || count < 2) return;
  const PrimKey key = KeyOf(view, true, blendMode);
  static constexpr float kNoUv[2][2] = {};
  for (int i = 0; i + 1 < count; i += 2) {
    QueuePrimitive(key, view, PrimUnit{}, false, blendMode, &vertices[i], kNoUv, 2);
  }
}

void DrawQuads(const Vertex3D* corners, int quadCount, uint32_t surface, bool textureAlpha, int blendMode, int filter,
               const View3DState& view) {
  if (!Device().started || !corners || quadCount <= 0) return;
  const GLuint texture = SdlGlSurfaceTexture(surface);
  if (texture == 0) return;
  float u0 = 0.0f;
  float v0 = 0.0f;
  float u1 = 1.0f;
  float v1 = 1.0f;
  SdlGlSurfaceRect(surface, &u0, &v0, &u1, &v1);
  const PrimKey key = KeyOf(view, false, blendMode);
  const PrimUnit unit{texture, Device().prims.samplers[filter == 1 ? 1 : 0].get()};
  for (int q = 0; q < quadCount; ++q) {
    float uv[4][2];
    for (int k = 0; k < 4; ++k) {
      const Vertex3D& c = corners[q * 4 + k];
      uv[k][0] = u0 + c.u * (u1 - u0);
      uv[k][1] = v0 + c.v * (v1 - v0);
    }
    QueuePrimitive(key, view, unit, textureAlpha, blendMode, &corners[q * 4], uv, 4);
  }
}

uint64_t DrawCallCount() { return Device().drawCalls; }

const KitModelOps kModelOps = {
    .drawModel = DrawModel,
    .forgetModel = ForgetModel,
    .drawLines = DrawLines,
    .drawQuads = DrawQuads,
    .drawCallCount = DrawCallCount,
};

}  // namespace

// ---- Shared pieces ----------------------------------------------------------

void MakeGlView(const View3DState& s, GlView* out) {
  const Matrix4 view = ViewMatrix3D(s);
  // Camera space to clip space (row vectors): x and y land on the kit's
  // screen pixels through the view centre, y running down the target's
  // storage; depth n..f lands on 0..1 of the depth range.
  const float yScale = 1.0f / std::tan(s.fovRadians * 0.5f);
  const float xScale = yScale * (kScreen3DHeight / kScreen3DWidth);
  const float n = s.nearClip;
  const float f = s.farClip;
  Matrix4 p{};
  p.m[0][0] = xScale;
  p.m[1][1] = -yScale;
  p.m[2][0] = s.centreX / (kScreen3DWidth * 0.5f) - 1.0f;
  p.m[2][1] = s.centreY / (kScreen3DHeight * 0.5f) - 1.0f;
  p.m[2][2] = 2.0f * f / (f - n) - 1.0f;
  p.m[2][3] = 1.0f;
  p.m[3][2] = -2.0f * f * n / (f - n);
  const Matrix4 viewClip = MultiplyMatrices(view, p);
  // A row-vector matrix stored row by row reads as its GL column-major
  // transpose, which is the same transform for column vectors.
  std::memcpy(out->viewClip, &viewClip.m[0][0], sizeof out->viewClip);
  std::memcpy(out->view, &view.m[0][0], sizeof out->view);
}

void ApplyRasterState(bool depthTest, bool depthWrite, int culling, bool invert) {
  if (depthTest) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
  glDisable(GL_SCISSOR_TEST);
  glFrontFace(GL_CCW);
  if (culling == 1 || culling == 2) {
    glEnable(GL_CULL_FACE);
    const bool back = (culling == 1) != invert;
    glCullFace(back ? GL_BACK : GL_FRONT);
  } else {
    glDisable(GL_CULL_FACE);
  }
}

void LocateSceneUniforms(GLuint program, SceneUniforms* out) {
  out->viewClip = glGetUniformLocation(program, "uViewClip");
  out->view = glGetUniformLocation(program, "uView");
  out->fogColour = glGetUniformLocation(program, "uFogColour");
}

bool SameCamera(const View3DState& a, const View3DState& b) {
  return a.nearClip == b.nearClip && a.farClip == b.farClip && a.fovRadians == b.fovRadians && a.centreX == b.centreX &&
         a.centreY == b.centreY && a.eye == b.eye && a.target == b.target && a.up == b.up;
}

void SetSceneUniforms(SceneUniforms* u, const View3DState& view) {
  const ColorF& fog = view.fogColour;
  if (u->sent && SameCamera(u->last, view) && u->last.fogColour.r == fog.r && u->last.fogColour.g == fog.g &&
      u->last.fogColour.b == fog.b) {
    return;
  }
  GlView gl;
  MakeGlView(view, &gl);
  glUniformMatrix4fv(u->viewClip, 1, GL_FALSE, gl.viewClip);
  glUniformMatrix4fv(u->view, 1, GL_FALSE, gl.view);
  glUniform3f(u->fogColour, fog.r, fog.g, fog.b);
  u->sent = true;
  u->last = view;
}

GlProgram BuildGlProgram(const char* vertexSource, const char* fragmentSource, const char* what) {
  auto compile = [what](GLenum type, const char* source) {
    GlShader shader(glCreateShader(type));
    glShaderSource(shader.get(), 1, &source, nullptr);
    glCompileShader(shader.get());
    GLint ok = 0;
    glGetShaderiv(shader.get(), GL_COMPILE_STATUS, &ok);
    if (!ok) {
      char log[1024] = {};
      glGetShaderInfoLog(shader.get(), sizeof log, nullptr, log);
      KitLog("%s shader did not compile: %s", what, log);
      return GlShader();
    }
    return shader;
  };
  GlShader vertex = compile(GL_VERTEX_SHADER, vertexSource);
  GlShader fragment = compile(GL_FRAGMENT_SHADER, fragmentSource);
  if (!vertex || !fragment) return GlProgram();
  GlProgram program(glCreateProgram());
  glAttachShader(program.get(), vertex.get());
  glAttachShader(program.get(), fragment.get());
  glLinkProgram(program.get());
  GLint ok = 0;
  glGetProgramiv(program.get(), GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program.get(), sizeof log, nullptr, log);
    KitLog("%s shader did not link: %s", what, log);
    return GlProgram();
  }
  return program;
}

DrawPlan& Prepare3DDraw(const View3DState& view, const GlView** matrices) {
  State3DDevice& d = Device();
  d.takingSprites = true;
  FlushSprites();
  d.takingSprites = false;
  if (!d.plan.Empty() && !SameCamera(d.planView, view)) SendPlan();
  if (d.plan.Empty()) {
    d.planView = view;
    MakeGlView(view, &d.planMatrices);
    int width = 0;
    int height = 0;
    SdlGlTargetSize(&width, &height);
    d.plan.Reset(width, height, view.nearClip);
  }
  *matrices = &d.planMatrices;
  return d.plan;
}

void Finish3DDraw() {
  if (Device().strict) SendPlan();
}

void CountDrawCall() { ++Device().drawCalls; }

bool PlanHasRoom(int more) { return Device().plan.BatchCount() + more <= kMaxPlannedBatches; }

void SendPlan() {
  State3DDevice& d = Device();
  if (d.sending || d.plan.Empty()) return;
  d.sending = true;
  UploadPrimBatches();
  UploadModelBatches();
  {
    DriverTimeSection driver;
    for (int i = 0; i < d.plan.BatchCount(); ++i) {
      const PlannedBatch& b = d.plan.Batch(i);
      if (b.owner == kPlanPrimitives) {
        DrawPrimBatch(b.index);
      } else {
        DrawModelBatch(b.index);
      }
    }
  }
  ClearPrimBatches();
  ClearModelBatches();
  int width = 0;
  int height = 0;
  SdlGlTargetSize(&width, &height);
  d.plan.Reset(width, height, d.planView.nearClip);
  d.sending = false;
}

bool ModelTrianglesFit(int triangles) { return Device().prims.queuedQuads + triangles <= kPrimQuads; }

void QueueModelTriangles(const ModelTriangleMesh* meshes, int meshCount, GLuint sampler, const View3DState& view,
                         bool depthTest, bool depthWrite, const DrawFootprint& footprint) {
  State3DDevice& d = Device();
  Primitives& p = d.prims;
  const GlView* matrices = nullptr;
  DrawPlan* plan = &Prepare3DDraw(view, &matrices);
  View3DState keyView = view;
  keyView.depthTest = depthTest;
  keyView.depthWrite = depthWrite;
  const PrimKey key = KeyOf(keyView, false, 0);
  PrimUnit units[kPrimTextureUnits];
  const int unitCount = std::min(meshCount, kPrimTextureUnits);
  for (int m = 0; m < unitCount; ++m) units[m] = PrimUnit{meshes[m].texture, sampler};
  // The light direction the model program would get.
  const Vector3 l = view.lightDirection;
  const float len = std::sqrt(l.x * l.x + l.y * l.y + l.z * l.z);
  const float inv = len > 0.0f ? 1.0f / len : 0.0f;
  const Vector3 light{l.x * inv, l.y * inv, l.z * inv};
  PrimBatch& b = BatchFor(key, keyView, footprint, units, unitCount, view.lightOn ? &light : nullptr, plan);
  b.hasModels = true;
  // Culling as the model program's raster state does it: mode 1 culls the
  // faces GL sees from the back, mode 2 the others.
  const uint8_t cull = view.culling == 1 ? 1 : (view.culling == 2 ? 2 : 0);
  const uint8_t model = static_cast<uint8_t>(1 | (cull << 1) | (view.lightOn ? 8 : 0));
  for (int m = 0; m < meshCount; ++m) {
    const ModelTriangleMesh& mesh = meshes[m];
    const PrimUnit unit{mesh.texture, sampler};
    const uint8_t unitIndex = static_cast<uint8_t>(std::max(UnitIn(b, unit, true), 0));
    const uint8_t flags = static_cast<uint8_t>(1 | (mesh.texture != 0 ? 2 : 0) | (view.fogOn ? 4 : 0));
    const int triangles = std::max(mesh.indexCount, 0) / 3;
    const int first = static_cast<int>(b.vertices.size());
    if (triangles == 0) continue;
    // The mesh's material terms, shared by every corner (and by the meshes
    // queued just before with the same ones).
    const PrimMaterial entry{{mesh.diffuse[0], mesh.diffuse[1], mesh.diffuse[2], mesh.diffuse[3]},
                             {mesh.ambient[0], mesh.ambient[1], mesh.ambient[2], mesh.ambient[3]},
                             {mesh.emissive[0], mesh.emissive[1], mesh.emissive[2], 0.0f}};
    if (p.materials.size() == 1 || !(p.materials.back() == entry)) p.materials.push_back(entry);
    const uint32_t material = static_cast<uint32_t>(p.materials.size() - 1);
    const int firstTerm = static_cast<int>(b.terms.size());
    if (!b.termRuns.empty() && b.termRuns.back().firstVertex + b.termRuns.back().count == first) {
      b.termRuns.back().count += triangles * 4;
    } else {
      b.termRuns.push_back(TermRun{first, triangles * 4, firstTerm});
    }
    // Each triangle as a quad whose second half is empty, its corners
    // written straight from the instance's vertices.
    b.vertices.resize(static_cast<size_t>(first) + static_cast<size_t>(triangles) * 4);
    b.terms.resize(static_cast<size_t>(firstTerm) + static_cast<size_t>(triangles) * 4);
    PrimVertex* out = &b.vertices[static_cast<size_t>(first)];
    PrimModelTerms* terms = &b.terms[static_cast<size_t>(firstTerm)];
    for (int t = 0; t < triangles; ++t) {
      for (int k : {0, 1, 2, 2}) {
        const ModelTriangleCorner& v = mesh.vertices[mesh.indices[t * 3 + k]];
        *out++ = PrimVertex{v.position.x,
                            v.position.y,
                            v.position.z,
                            v.u,
                            v.v,
                            {0, 0, 0, 0},
                            unitIndex,
                            flags,
                            model,
                            0,
                            view.fogStart,
                            view.fogEnd};
        *terms++ = PrimModelTerms{{v.normal.x, v.normal.y, v.normal.z}, material};
      }
    }
    p.queuedQuads += triangles;
  }
  Finish3DDraw();
}

DrawFootprint ProjectFootprint(const GlView& view, const Vector3* points, int count, bool depthTested, bool opaque) {
  int width = 0;
  int height = 0;
  SdlGlTargetSize(&width, &height);
  // viewClip is column-major: clip = M * (x, y, z, 1); w is the camera depth.
  const float* m = view.viewClip;
  DrawFootprint f;
  f.depthTested = depthTested;
  f.opaque = opaque;
  f.left = f.top = std::numeric_limits<float>::infinity();
  f.right = f.bottom = -std::numeric_limits<float>::infinity();
  f.nearDepth = std::numeric_limits<float>::infinity();
  f.farDepth = -std::numeric_limits<float>::infinity();
  bool behind = false;
  for (int i = 0; i < count; ++i) {
    const Vector3& p = points[i];
    const float cx = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    const float cy = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    f.nearDepth = std::min(f.nearDepth, w);
    f.farDepth = std::max(f.farDepth, w);
    // A point at or behind the eye has no place on the screen: the draw may
    // cover anything. (Clipping keeps the rest inside the corners' hull.)
    if (!(w > 1.0e-6f)) {
      behind = true;
      continue;
    }
    const float x = (cx / w * 0.5f + 0.5f) * static_cast<float>(width);
    const float y = (cy / w * 0.5f + 0.5f) * static_cast<float>(height);
    f.left = std::min(f.left, x);
    f.right = std::max(f.right, x);
    f.top = std::min(f.top, y);
    f.bottom = std::max(f.bottom, y);
  }
  if (behind || !std::isfinite(f.left) || !std::isfinite(f.right) || !std::isfinite(f.top) ||
      !std::isfinite(f.bottom)) {
    f.left = f.top = -std::numeric_limits<float>::infinity();
    f.right = f.bottom = std::numeric_limits<float>::infinity();
  }
  if (!std::isfinite(f.nearDepth) || !std::isfinite(f.farDepth)) {
    f.nearDepth = -std::numeric_limits<float>::infinity();
    f.farDepth = std::numeric_limits<float>::infinity();
  }
  return f;
}

bool SdlGl3DStart() {
  State3DDevice& d = Device();
  if (!StartPrimitives() || !StartModelRenderer()) {
    SdlGl3DStop();
    return false;
  }
  d.started = true;
  SetSpriteFlushHook(SpriteHook);
  return true;
}

void SdlGl3DStop() {
  State3DDevice& d = Device();
  SetSpriteFlushHook(nullptr);
  d.started = false;
  d.strict = false;
  StopModelRenderer();
  d.prims = Primitives{};
  d.plan.Reset(1, 1, 1.0f);
}

void SdlGlSetStrictDrawOrder(bool strict) {
  SendPlan();
  Device().strict = strict;
}

const KitModelOps& SdlGlModelOps() { return kModelOps; }

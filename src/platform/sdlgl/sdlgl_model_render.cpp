// Models on the GPU. Each model base is uploaded once (when first drawn):
// one vertex buffer of resolved vertices (position, normal, UV, toon-edge mark, four
// palette entries with weights) and one index buffer, a range per mesh, and
// the textures its materials name, from the pictures the kit decoded when
// the model loaded.
// Skinning runs in the vertex program: each instance's matrix palette (its
// frames and skin bones, placement included), colour scales and shape
// weights go into a texture buffer, so consecutive draws of one model under
// one state become one instanced draw call per mesh. The vertices' morph
// offsets sit in a buffer of the model's own; the program adds them, times
// the instance's weights, before skinning.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "kitformats/model_base.h"
#include "platform/kit_math.h"
#include "platform/kit_model_geometry.h"
#include "platform/kit_model_morph.h"
#include "platform/kit_system.h"
#include "platform/sdlgl/sdlgl_3d_internal.h"
#include "platform/sdlgl/sdlgl_model_materials.h"

namespace {

struct GpuVertex {
  float position[3];
  float normal[3];
  float uv[2];
  uint8_t edge[4];  // [0]: 255 where toon outlines push the vertex out, else 0
  uint16_t bones[4];
  float weights[4];
  uint32_t morph[2];  // its first entry in the model's morph buffer, and their count
};
static_assert(sizeof(GpuVertex) == 68);

struct GpuMesh {
  int material = -1;
  GLint firstIndex = 0;
  GLsizei indexCount = 0;
  int texture = -1;    // into GpuModel::textures
  GpuShading shading;  // toon ramp and sphere map
};

// The vertices one palette matrix moves: their model-space box, and the
// points whose hull holds them (the vertices themselves when there are a
// few, else the box's corners).
struct PaletteBox {
  bool used = false;
  Vector3 low{0.0f, 0.0f, 0.0f};
  Vector3 high{0.0f, 0.0f, 0.0f};
  std::vector<Vector3> hull;
};
constexpr size_t kHullVertices = 16;

struct GpuModel {
  GlVertexArray vertexArray;
  GlBuffer vertices;
  GlBuffer indices;
  std::vector<GpuMesh> meshes;
  std::vector<GlTexture> textures;  // per model texture (0 when it failed)
  int paletteCount = 0;
  // Where its vertices can go: every skinned vertex is a weighted mean (no
  // negative weights; the projection divides by their sum) of its palette
  // matrices applied to it, so it lies in the hull of the points each matrix
  // moves. False when a vertex is not such
  // a mean (its footprint is then unknown).
  bool bounded = true;
  std::vector<PaletteBox> boxes;  // per palette entry
  // Every material colour and texture it draws has alpha 1, so at full
  // opacity each fragment replaces what is behind it.
  bool opaqueMaterials = true;
  // Small rigid models (every vertex moved by the same palette matrix alone)
  // keep their vertices here too, to be drawn as triangles among the
  // billboards.
  bool mergeable = false;
  int mergeBone = -1;
  std::vector<ModelTriangleCorner> cpuVertices;  // model space
  std::vector<int> cpuBones;
  std::vector<std::vector<uint32_t>> cpuIndices;  // per GPU mesh
  // Morphs: every vertex's shape offsets (x, y, z, shape) in one texture
  // buffer; each instance carries its shape weights after its palette.
  int shapeCount = 0;  // 0: the model has no morphs
  GlBuffer morphBuffer;
  GlTexture morphTexture;
  // Per palette entry, how far morphs at weight 1 can move a vertex it
  // moves (the sum of the lengths of the vertex's offsets, at most).
  std::vector<float> morphReach;
};

// The texture unit of the morph buffer (apart from the units of the
// material textures).
constexpr int kMorphTextureUnit = 7;

// Models up to this many vertices are drawn among the billboards.
constexpr size_t kMergedVertices = 256;

// Texels of one instance in the instance buffer: ambient scale with the
// opacity in alpha, emissive scale, fog (on, start, end), then four rows per
// palette matrix, then for a morphed model its shape weights, four a texel.
constexpr int kInstanceHeaderTexels = 3;

int ShapeWeightTexels(const GpuModel& gpu) { return (gpu.shapeCount + 3) / 4; }
int InstanceStride(const GpuModel& gpu) {
  return kInstanceHeaderTexels + 4 * gpu.paletteCount + ShapeWeightTexels(gpu);
}

const char* const kModelVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aTexCoord;
layout(location = 3) in vec4 aEdge;
layout(location = 4) in uvec4 aBones;
layout(location = 5) in vec4 aWeights;
layout(location = 6) in uvec2 aMorph;
uniform samplerBuffer uInstances;
uniform samplerBuffer uMorphs;
uniform int uWeightsAt;  // texel of the shape weights within an instance
uniform int uStride;
uniform int uFirst;  // texel of the batch's first instance
uniform mat4 uViewClip;
uniform mat4 uView;
uniform float uOutline;
out vec3 vNormal;
out vec2 vTexCoord;
out float vDepth;
flat out vec4 vAmbientScale;
flat out vec4 vEmissiveScale;
flat out vec3 vFog;
mat4 Palette(int base, uint entry) {
  int o = base + 3 + 4 * int(entry);
  // The rows of a row-vector matrix as columns: m * v = v x M.
  return mat4(texelFetch(uInstances, o), texelFetch(uInstances, o + 1), texelFetch(uInstances, o + 2),
              texelFetch(uInstances, o + 3));
}
void main() {
  int base = uFirst + gl_InstanceID * uStride;
  // Morph entries: an offset and its shape, whose weight the instance holds.
  vec3 position = aPosition;
  for (uint k = 0u; k < aMorph.y; ++k) {
    vec4 e = texelFetch(uMorphs, int(aMorph.x + k));
    int shape = int(e.w);
    position += texelFetch(uInstances, base + uWeightsAt + shape / 4)[shape % 4] * e.xyz;
  }
  // Outlines push the vertex out along its normal in the model's own units
  // (so they follow the model's scale).
  if (uOutline > 0.0 && dot(aNormal, aNormal) > 0.0) position += normalize(aNormal) * uOutline * aEdge.x;
  vec4 p = vec4(0.0);
  vec3 n = vec3(0.0);
  for (int i = 0; i < 4; ++i) {
    float w = aWeights[i];
    if (w == 0.0) continue;
    mat4 m = Palette(base, aBones[i]);
    p += w * (m * vec4(position, 1.0));
    n += w * (mat3(m) * aNormal);
  }
  n = dot(n, n) > 0.0 ? normalize(n) : vec3(0.0);
  gl_Position = uViewClip * p;
  vDepth = (uView * p).z;
  vNormal = n;
  vTexCoord = aTexCoord;
  vAmbientScale = texelFetch(uInstances, base);
  vEmissiveScale = texelFetch(uInstances, base + 1);
  vFog = texelFetch(uInstances, base + 2).xyz;
}
)";

const std::string kModelFragmentShader = std::string(R"(#version 330 core
uniform sampler2D uTexture;
uniform bool uTextured;
uniform vec4 uDiffuse;
uniform vec3 uAmbient;
uniform vec3 uEmissive;
uniform bool uLightOn;
uniform vec3 uLightDirection;
uniform vec3 uLightAmbient;
uniform float uOutline;
uniform vec3 uOutlineColour;
in vec3 vNormal;
in vec2 vTexCoord;
in float vDepth;
flat in vec4 vAmbientScale;
flat in vec4 vEmissiveScale;
flat in vec3 vFog;
out vec4 fragColour;
)") + kFogGlsl + kMaterialShadingGlsl + R"(
void main() {
  vec4 t = uTextured ? texture(uTexture, vTexCoord) : vec4(1.0);
  vec4 diffuse = uDiffuse;
  float alpha = diffuse.a * t.a * vAmbientScale.a;
  if (alpha <= 0.0) discard;
  vec3 c;
  if (uOutline > 0.0) {
    c = uOutlineColour;
  } else {
    vec3 emissive = uEmissive * vEmissiveScale.rgb;
    vec3 n = dot(vNormal, vNormal) > 0.0 ? normalize(vNormal) : vec3(0.0);
    if (uLightOn) {
      c = diffuse.rgb * DiffuseShare(n, uLightDirection) + uAmbient * uLightAmbient * vAmbientScale.rgb + emissive;
    } else {
      c = diffuse.rgb + emissive;
    }
    c = min(c, vec3(1.0)) * t.rgb;
    c = ApplySphereAndToon(c, n, uLightOn, uLightDirection);
  }
  fragColour = vec4(ApplyFog(c, vDepth, vFog), alpha);
}
)";

struct Uniforms {
  SceneUniforms scene;
  GLint stride = -1;
  GLint first = -1;
  GLint outline = -1;
  GLint textured = -1;
  GLint diffuse = -1;
  GLint ambient = -1;
  GLint emissive = -1;
  GLint lightOn = -1;
  GLint lightDirection = -1;
  GLint lightAmbient = -1;
  GLint outlineColour = -1;
  GLint weightsAt = -1;
};

// Instances of one model under one state, drawn with one instanced call per
// mesh. The camera is the plan's; fog travels per instance.
struct ModelBatch {
  const ModelBase* base = nullptr;
  GpuModel* gpu = nullptr;
  View3DState view;
  bool depthTest = true;
  bool depthWrite = true;
  std::vector<float> outlineWidths;
  int instances = 0;
  std::vector<float> texels;  // RGBA32F texels of the instances
  int firstTexel = 0;         // in the uploaded store
  int planIndex = -1;
};

struct Renderer {
  GlProgram program;
  Uniforms u;
  GlBuffer instanceBuffer;
  GlTexture instanceTexture;
  GlSampler sampler;
  GlTexture white;
  ShadingResources shading;
  int maxTexels = 65536;
  std::unordered_map<const ModelBase*, std::unique_ptr<GpuModel>> models;
  std::vector<ModelBatch> batches;  // the first `batchCount` are in use
  int batchCount = 0;
  int queuedTexels = 0;
  std::vector<float> staging;
  std::vector<Vector3> corners;                    // scratch for footprints
  std::vector<ModelTriangleCorner> worldVertices;  // scratch for merged models
  bool warnedSize = false;
};

Renderer& R() {
  static Renderer renderer;
  return renderer;
}

GlTexture UploadTexture(int width, int height, const uint8_t* rgba) {
  GlTexture texture = MakeGlTexture();
  glBindTexture(GL_TEXTURE_2D, texture.get());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glGenerateMipmap(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, 0);
  return texture;
}

// A model texture from the picture the kit decoded when the model loaded;
// an empty texture when it has none.
GlTexture LoadModelTexture(const ModelTexture& t) {
  if (t.pixels.empty() || t.pixelWidth <= 0 || t.pixelHeight <= 0) return GlTexture();
  return UploadTexture(t.pixelWidth, t.pixelHeight, t.pixels.data());
}

// The diffuse texture of a material (its first diffuse layer), or -1.
int MaterialTexture(const ModelBase& base, int material) {
  if (material < 0 || material >= static_cast<int>(base.materials.size())) return -1;
  const std::vector<MaterialLayer>& layers = base.materials[material].layers[0];
  if (layers.empty()) return -1;
  const int texture = layers[0].texture;
  return texture >= 0 && texture < static_cast<int>(base.textures.size()) ? texture : -1;
}

void GrowBox(PaletteBox* box, Vector3 p) {
  if (box->hull.size() <= kHullVertices && std::find(box->hull.begin(), box->hull.end(), p) == box->hull.end()) {
    box->hull.push_back(p);
  }
  if (!box->used) {
    box->used = true;
    box->low = p;
    box->high = p;
    return;
  }
  box->low = Vector3{std::min(box->low.x, p.x), std::min(box->low.y, p.y), std::min(box->low.z, p.z)};
  box->high = Vector3{std::max(box->high.x, p.x), std::max(box->high.y, p.y), std::max(box->high.z, p.z)};
}

bool PicturesOpaque(const ModelTexture& t) {
  for (size_t i = 3; i < t.pixels.size(); i += 4) {
    if (t.pixels[i] != 255) return false;
  }
  return true;
}

// Appends a vertex's morph entries to the model's morph texels and notes
// how far they can move it under each palette entry it follows.
void AddVertexMorphs(const MorphTable& morphs, size_t meshVertex, GpuVertex* g, GpuModel* gpu,
                     std::vector<float>* texels) {
  g->morph[0] = static_cast<uint32_t>(texels->size() / 4);
  g->morph[1] = 0;
  if (morphs.entries.empty()) return;
  float reach = 0.0f;
  for (uint32_t e = morphs.start[meshVertex]; e < morphs.start[meshVertex + 1]; ++e) {
    const MorphEntry& m = morphs.entries[e];
    texels->insert(texels->end(), {m.offset.x, m.offset.y, m.offset.z, static_cast<float>(m.shape)});
    reach += Length3(m.offset);
  }
  g->morph[1] = morphs.start[meshVertex + 1] - morphs.start[meshVertex];
  if (!std::isfinite(reach)) gpu->bounded = false;
  for (int k = 0; k < kVertexBones; ++k) {
    if (g->weights[k] > 0.0f) gpu->morphReach[g->bones[k]] = std::max(gpu->morphReach[g->bones[k]], reach);
  }
}

std::unique_ptr<GpuModel> Upload(const ModelBase& base) {
  auto gpu = std::make_unique<GpuModel>();
  gpu->paletteCount = static_cast<int>(base.frames.size() + base.skinBones.size());
  gpu->boxes.assign(static_cast<size_t>(gpu->paletteCount), PaletteBox{});
  gpu->morphReach.assign(static_cast<size_t>(gpu->paletteCount), 0.0f);
  const MorphTable morphs = BuildMorphTable(base);
  std::vector<float> morphTexels;
  bool rigid = true;
  std::vector<GpuVertex> vertices;
  std::vector<uint32_t> indices;
  for (const ModelMesh& mesh : base.meshes) {
    if (!MeshRangesValid(base, mesh) || mesh.faceCount == 0) continue;
    const uint32_t first = static_cast<uint32_t>(vertices.size());
    for (int i = 0; i < mesh.vertexCount; ++i) {
      const ResolvedVertex r = ResolveMeshVertex(base, mesh, i);
      GpuVertex g{};
      g.position[0] = r.position.x;
      g.position[1] = r.position.y;
      g.position[2] = r.position.z;
      g.normal[0] = r.normal.x;
      g.normal[1] = r.normal.y;
      g.normal[2] = r.normal.z;
      g.uv[0] = r.u;
      g.uv[1] = r.v;
      // Vertex colours stay out of the picture: which meshes use them is a
      // stored setting the model keeps uninterpreted, and the material
      // colours describe every mesh. A mesh with toon-edge bits outlines
      // only its marked vertices.
      const MeshVertex& mv = base.meshVertices[static_cast<size_t>(mesh.vertexFirst) + i];
      const bool edge = (mesh.vertexFlags & kMeshToonEdge) == 0 || mv.toonEdge != 0;
      g.edge[0] = edge ? 255 : 0;
      float weightSum = 0.0f;
      for (int k = 0; k < kVertexBones; ++k) {
        const bool usable = r.bones[k] >= 0 && r.bones[k] < gpu->paletteCount && r.bones[k] <= 0xFFFF;
        g.bones[k] = static_cast<uint16_t>(usable ? r.bones[k] : 0);
        g.weights[k] = usable ? r.weights[k] : 0.0f;
        if (!(g.weights[k] >= 0.0f)) gpu->bounded = false;
        if (g.weights[k] > 0.0f) {
          weightSum += g.weights[k];
          GrowBox(&gpu->boxes[g.bones[k]], r.position);
        }
      }
      if (!(weightSum > 0.0f) || !std::isfinite(weightSum)) gpu->bounded = false;
      int rigidBone = -1;
      int weighted = 0;
      for (int k = 0; k < kVertexBones; ++k) {
        if (g.weights[k] == 0.0f) continue;
        ++weighted;
        if (g.weights[k] == 1.0f) rigidBone = g.bones[k];
      }
      if (weighted != 1 || rigidBone < 0) rigid = false;
      gpu->cpuVertices.push_back(ModelTriangleCorner{r.position, r.normal, r.u, r.v});
      gpu->cpuBones.push_back(rigidBone);
      AddVertexMorphs(morphs, static_cast<size_t>(mesh.vertexFirst) + i, &g, gpu.get(), &morphTexels);
      vertices.push_back(g);
    }
    GpuMesh out;
    out.material = mesh.material;
    out.texture = MaterialTexture(base, mesh.material);
    out.firstIndex = static_cast<GLint>(indices.size());
    for (int f = 0; f < mesh.faceCount; ++f) {
      uint32_t v[3];
      if (!MeshFaceVertices(base, mesh, f, v)) continue;
      for (uint32_t k : v) indices.push_back(first + k);
    }
    out.indexCount = static_cast<GLsizei>(indices.size()) - out.firstIndex;
    if (out.indexCount > 0) {
      gpu->meshes.push_back(out);
      gpu->cpuIndices.emplace_back(indices.begin() + out.firstIndex, indices.end());
    }
  }
  gpu->textures.resize(base.textures.size());
  std::vector<int> shadingTextures;
  for (const GpuMesh& mesh : gpu->meshes) {
    if (mesh.texture >= 0 && !gpu->textures[mesh.texture]) {
      gpu->textures[mesh.texture] = LoadModelTexture(base.textures[mesh.texture]);
    }
    if (mesh.material >= 0 && mesh.material < static_cast<int>(base.materials.size())) {
      ShadingTextures(base.materials[mesh.material].shading, static_cast<int>(base.textures.size()), &shadingTextures);
    }
  }
  for (int texture : shadingTextures) {
    if (!gpu->textures[texture]) gpu->textures[texture] = LoadModelTexture(base.textures[texture]);
  }
  // Toon and sphere-map shading is the model program's alone: a model with
  // it is never drawn among the billboards.
  for (GpuMesh& mesh : gpu->meshes) {
    if (mesh.material < 0 || mesh.material >= static_cast<int>(base.materials.size())) continue;
    mesh.shading = ChooseGpuShading(base.materials[mesh.material].shading, gpu->textures);
    if (mesh.shading.toonMode != 0 || mesh.shading.sphereMode != 0) rigid = false;
  }
  gpu->mergeBone = gpu->cpuBones.empty() ? -1 : gpu->cpuBones[0];
  for (int bone : gpu->cpuBones) {
    if (bone != gpu->mergeBone) rigid = false;
  }
  GLint morphLimit = 0;
  glGetIntegerv(GL_MAX_TEXTURE_BUFFER_SIZE, &morphLimit);
  if (morphTexels.size() / 4 > static_cast<size_t>(std::max(morphLimit, 0))) {
    KitLog("model morphs too large to draw (%zu offsets)", morphTexels.size() / 4);
    morphTexels.clear();
    for (GpuVertex& v : vertices) v.morph[1] = 0;
  }
  if (!morphTexels.empty()) {
    gpu->shapeCount = static_cast<int>(base.shapeFrames.size());
    gpu->morphBuffer = MakeGlBuffer();
    gpu->morphTexture = MakeGlTexture();
    glBindBuffer(GL_TEXTURE_BUFFER, gpu->morphBuffer.get());
    glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(morphTexels.size() * sizeof(float)), morphTexels.data(),
                 GL_STATIC_DRAW);
    glBindTexture(GL_TEXTURE_BUFFER, gpu->morphTexture.get());
    glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, gpu->morphBuffer.get());
    glBindTexture(GL_TEXTURE_BUFFER, 0);
    glBindBuffer(GL_TEXTURE_BUFFER, 0);
  }
  // Morphed models are drawn by the model program only.
  gpu->mergeable = rigid && gpu->mergeBone >= 0 && gpu->cpuVertices.size() <= kMergedVertices &&
                   gpu->meshes.size() <= 8 && gpu->shapeCount == 0;
  if (!gpu->mergeable) {
    gpu->cpuVertices = {};
    gpu->cpuBones = {};
    gpu->cpuIndices = {};
  }
  for (PaletteBox& box : gpu->boxes) {
    if (box.hull.size() <= kHullVertices) continue;
    box.hull.clear();
    for (int c = 0; c < 8; ++c) {
      box.hull.push_back(Vector3{(c & 1) ? box.high.x : box.low.x, (c & 2) ? box.high.y : box.low.y,
                                 (c & 4) ? box.high.z : box.low.z});
    }
  }
  for (const GpuMesh& mesh : gpu->meshes) {
    const bool validMaterial = mesh.material >= 0 && mesh.material < static_cast<int>(base.materials.size());
    if (validMaterial && !(base.materials[mesh.material].diffuse.a == 1.0f)) gpu->opaqueMaterials = false;
    if (mesh.texture >= 0 && gpu->textures[mesh.texture] && !PicturesOpaque(base.textures[mesh.texture])) {
      gpu->opaqueMaterials = false;
    }
  }
  gpu->vertexArray = MakeGlVertexArray();
  gpu->vertices = MakeGlBuffer();
  gpu->indices = MakeGlBuffer();
  glBindVertexArray(gpu->vertexArray.get());
  glBindBuffer(GL_ARRAY_BUFFER, gpu->vertices.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)), vertices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->indices.get());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = sizeof(GpuVertex);
  auto at = [](size_t offset) { return reinterpret_cast<void*>(offset); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(GpuVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(GpuVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(GpuVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(GpuVertex, edge)));
  glEnableVertexAttribArray(4);
  glVertexAttribIPointer(4, 4, GL_UNSIGNED_SHORT, stride, at(offsetof(GpuVertex, bones)));
  glEnableVertexAttribArray(5);
  glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(GpuVertex, weights)));
  glEnableVertexAttribArray(6);
  glVertexAttribIPointer(6, 2, GL_UNSIGNED_INT, stride, at(offsetof(GpuVertex, morph)));
  glBindVertexArray(0);
  return gpu;
}

GpuModel* GpuModelOf(const ModelBase* base) {
  Renderer& r = R();
  auto it = r.models.find(base);
  if (it != r.models.end()) return it->second.get();
  GpuModel* gpu = (r.models[base] = Upload(*base)).get();
  return gpu;
}

void DrawPass(const ModelBatch& b, bool outlines) {
  Renderer& r = R();
  const std::vector<ModelMaterial>& materials = b.base->materials;
  for (const GpuMesh& mesh : b.gpu->meshes) {
    const bool validMaterial = mesh.material >= 0 && mesh.material < static_cast<int>(materials.size());
    float outline = 0.0f;
    if (outlines) {
      if (!validMaterial || mesh.material >= static_cast<int>(b.outlineWidths.size())) continue;
      outline = b.outlineWidths[mesh.material];
      if (!(outline > 0.0f)) continue;
    }
    static const ModelMaterial kPlain;
    const ModelMaterial& m = validMaterial ? materials[mesh.material] : kPlain;
    const GLuint texture = mesh.texture >= 0 ? b.gpu->textures[mesh.texture].get() : 0;
    glUniform1i(r.u.textured, texture != 0 ? 1 : 0);
    BindMeshShading(r.shading, mesh.shading, b.gpu->textures);
    glBindTexture(GL_TEXTURE_2D, texture != 0 ? texture : r.white.get());
    glUniform4f(r.u.diffuse, m.diffuse.r, m.diffuse.g, m.diffuse.b, m.diffuse.a);
    glUniform3f(r.u.ambient, m.ambient.r, m.ambient.g, m.ambient.b);
    glUniform3f(r.u.emissive, m.emissive.r, m.emissive.g, m.emissive.b);
    glUniform1f(r.u.outline, outline);
    const ColorF edge = m.hasToon ? m.toon.colour : ColorF{0.0f, 0.0f, 0.0f, 1.0f};
    glUniform3f(r.u.outlineColour, edge.r, edge.g, edge.b);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<size_t>(mesh.firstIndex) * sizeof(uint32_t)),
                            b.instances);
    CountDrawCall();
  }
}

}  // namespace

void UploadModelBatches() {
  Renderer& r = R();
  if (r.batchCount == 0) return;
  r.staging.clear();
  for (int i = 0; i < r.batchCount; ++i) {
    ModelBatch& b = r.batches[static_cast<size_t>(i)];
    b.firstTexel = static_cast<int>(r.staging.size() / 4);
    r.staging.insert(r.staging.end(), b.texels.begin(), b.texels.end());
  }
  glBindBuffer(GL_TEXTURE_BUFFER, r.instanceBuffer.get());
  glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(r.staging.size() * sizeof(float)), r.staging.data(),
               GL_STREAM_DRAW);
}

void DrawModelBatch(int index) {
  Renderer& r = R();
  const ModelBatch& b = r.batches[static_cast<size_t>(index)];
  if (b.instances == 0) return;
  glUseProgram(r.program.get());
  SetSceneUniforms(&r.u.scene, b.view);
  glUniform1i(r.u.stride, InstanceStride(*b.gpu));
  glUniform1i(r.u.weightsAt, kInstanceHeaderTexels + 4 * b.gpu->paletteCount);
  glUniform1i(r.u.first, b.firstTexel);
  glUniform1i(r.u.lightOn, b.view.lightOn ? 1 : 0);
  const Vector3 d = b.view.lightDirection;
  const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  const float inv = len > 0.0f ? 1.0f / len : 0.0f;
  glUniform3f(r.u.lightDirection, d.x * inv, d.y * inv, d.z * inv);
  glUniform3f(r.u.lightAmbient, b.view.lightAmbient.r, b.view.lightAmbient.g, b.view.lightAmbient.b);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_BUFFER, r.instanceTexture.get());
  glActiveTexture(GL_TEXTURE0 + kMorphTextureUnit);
  glBindTexture(GL_TEXTURE_BUFFER, b.gpu->morphTexture.get());
  glActiveTexture(GL_TEXTURE0);
  glBindSampler(0, r.sampler.get());
  BindShadingSamplers(r.shading);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBlendEquation(GL_FUNC_ADD);
  glBindVertexArray(b.gpu->vertexArray.get());
  ApplyRasterState(b.depthTest, b.depthWrite, b.view.culling, false);
  DrawPass(b, false);
  if (std::any_of(b.outlineWidths.begin(), b.outlineWidths.end(), [](float w) { return w > 0.0f; })) {
    // Outlines: the back faces of the model pushed out along the normals.
    ApplyRasterState(b.depthTest, b.depthWrite, b.view.culling == 0 ? 1 : b.view.culling, true);
    DrawPass(b, true);
  }
  glBindVertexArray(0);
}

void ClearModelBatches() {
  Renderer& r = R();
  for (int i = 0; i < r.batchCount; ++i) {
    ModelBatch& b = r.batches[static_cast<size_t>(i)];
    b.texels.clear();
    b.instances = 0;
  }
  r.batchCount = 0;
  r.queuedTexels = 0;
}

namespace {

// The parts of the state a batch of one model shares (the camera is the
// plan's, the fog goes per instance).
bool SameModelState(const ModelBatch& b, const ModelDrawItem& item, const View3DState& view) {
  const bool sameOutlines = b.outlineWidths.size() == static_cast<size_t>(item.outlineCount) &&
                            (item.outlineCount == 0 || std::memcmp(b.outlineWidths.data(), item.outlineWidths,
                                                                   sizeof(float) * item.outlineCount) == 0);
  const View3DState& v = b.view;
  const ColorF& a = v.lightAmbient;
  const ColorF& c = view.lightAmbient;
  return b.base == item.base && b.depthTest == item.depthTest && b.depthWrite == item.depthWrite && sameOutlines &&
         v.culling == view.culling && v.lightOn == view.lightOn && v.lightDirection == view.lightDirection &&
         a.r == c.r && a.g == c.g && a.b == c.b && a.a == c.a && v.fogColour.r == view.fogColour.r &&
         v.fogColour.g == view.fogColour.g && v.fogColour.b == view.fogColour.b;
}

// Where an instance may leave fragments: the hull points of its palette
// entries (box corners widened by the outline width when it has outlines)
// taken to world space, projected.
DrawFootprint InstanceFootprint(const GpuModel& gpu, const ModelDrawItem& item, const GlView& view) {
  Renderer& r = R();
  const bool opaque = ModelDrawOpaque(item.opacity, gpu.opaqueMaterials, item.depthTest, item.depthWrite);
  if (!gpu.bounded) {
    DrawFootprint f = UnboundedFootprint(item.depthTest);
    f.opaque = opaque;
    return f;
  }
  float outlineGrow = 0.0f;
  for (int i = 0; i < item.outlineCount; ++i) outlineGrow = std::max(outlineGrow, item.outlineWidths[i]);
  // Morphs move a vertex by at most its reach times the largest weight.
  float largestWeight = 0.0f;
  for (int i = 0; i < std::min(item.shapeWeightCount, gpu.shapeCount); ++i) {
    largestWeight = std::max(largestWeight, std::fabs(item.shapeWeights[i]));
  }
  r.corners.clear();
  Vector3 grown[8];
  for (int k = 0; k < item.paletteCount; ++k) {
    const PaletteBox& box = gpu.boxes[static_cast<size_t>(k)];
    if (!box.used) continue;
    const Vector3* points = box.hull.data();
    size_t count = box.hull.size();
    const float grow = outlineGrow + largestWeight * gpu.morphReach[static_cast<size_t>(k)];
    if (!std::isfinite(grow)) return UnboundedFootprint(item.depthTest);
    if (grow > 0.0f) {
      // Outlines push vertices out along their normals by up to their
      // width, and morphs by up to their reach.
      const Vector3 lo{box.low.x - grow, box.low.y - grow, box.low.z - grow};
      const Vector3 hi{box.high.x + grow, box.high.y + grow, box.high.z + grow};
      for (int c = 0; c < 8; ++c) {
        grown[c] = Vector3{(c & 1) ? hi.x : lo.x, (c & 2) ? hi.y : lo.y, (c & 4) ? hi.z : lo.z};
      }
      points = grown;
      count = 8;
    }
    const Matrix4& m = item.palette[k];
    for (size_t i = 0; i < count; ++i) {
      const Vector3& p = points[i];
      // Row vectors: the point times the matrix.
      r.corners.push_back(Vector3{p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
                                  p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
                                  p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]});
    }
  }
  if (r.corners.empty()) return UnboundedFootprint(item.depthTest);
  return ProjectFootprint(view, r.corners.data(), static_cast<int>(r.corners.size()), item.depthTest, opaque);
}

// Draws a small rigid instance as triangles among the billboards: its
// vertices taken to world space as the model program does (the point and the
// normal times the palette matrix, row vectors), its material terms as the
// program computes them.
void QueueAmongBillboards(const GpuModel& gpu, const ModelDrawItem& item, const View3DState& view,
                          const DrawFootprint& footprint) {
  Renderer& r = R();
  size_t triangles = 0;
  for (const std::vector<uint32_t>& indices : gpu.cpuIndices) triangles += indices.size() / 3;
  if (!ModelTrianglesFit(static_cast<int>(triangles))) SendPlan();
  const Matrix4& m = item.palette[gpu.mergeBone];
  r.worldVertices.resize(gpu.cpuVertices.size());
  for (size_t i = 0; i < gpu.cpuVertices.size(); ++i) {
    const ModelTriangleCorner& v = gpu.cpuVertices[i];
    const Vector3 p = v.position;
    const Vector3 n = v.normal;
    ModelTriangleCorner& w = r.worldVertices[i];
    w.position = Vector3{p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
                         p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
                         p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
    w.normal = Vector3{n.x * m.m[0][0] + n.y * m.m[1][0] + n.z * m.m[2][0],
                       n.x * m.m[0][1] + n.y * m.m[1][1] + n.z * m.m[2][1],
                       n.x * m.m[0][2] + n.y * m.m[1][2] + n.z * m.m[2][2]};
    w.u = v.u;
    w.v = v.v;
  }
  const std::vector<ModelMaterial>& materials = item.base->materials;
  static const ModelMaterial kPlain;
  ModelTriangleMesh meshes[8];
  for (size_t k = 0; k < gpu.meshes.size(); ++k) {
    const GpuMesh& mesh = gpu.meshes[k];
    const bool validMaterial = mesh.material >= 0 && mesh.material < static_cast<int>(materials.size());
    const ModelMaterial& mat = validMaterial ? materials[mesh.material] : kPlain;
    const ColorF la = view.lightAmbient;
    const ColorF as = item.ambientScale;
    const ColorF es = item.emissiveScale;
    ModelTriangleMesh& out = meshes[k];
    out.vertices = r.worldVertices.data();
    out.indices = gpu.cpuIndices[k].data();
    out.indexCount = static_cast<int>(gpu.cpuIndices[k].size());
    out.texture = mesh.texture >= 0 ? gpu.textures[mesh.texture].get() : 0;
    out.diffuse[0] = mat.diffuse.r;
    out.diffuse[1] = mat.diffuse.g;
    out.diffuse[2] = mat.diffuse.b;
    out.diffuse[3] = mat.diffuse.a;
    // Unlit, the model program adds no ambient term.
    const bool lit = view.lightOn;
    out.ambient[0] = lit ? mat.ambient.r * la.r * as.r : 0.0f;
    out.ambient[1] = lit ? mat.ambient.g * la.g * as.g : 0.0f;
    out.ambient[2] = lit ? mat.ambient.b * la.b * as.b : 0.0f;
    out.ambient[3] = item.opacity;
    out.emissive[0] = mat.emissive.r * es.r;
    out.emissive[1] = mat.emissive.g * es.g;
    out.emissive[2] = mat.emissive.b * es.b;
    out.emissive[3] = 0.0f;
  }
  QueueModelTriangles(meshes, static_cast<int>(gpu.meshes.size()), r.sampler.get(), view, item.depthTest,
                      item.depthWrite, footprint);
}

}  // namespace

void QueueModel(const ModelDrawItem& item, const View3DState& view) {
  Renderer& r = R();
  if (!r.program || !item.base) return;
  GpuModel* gpu = GpuModelOf(item.base);
  if (gpu->meshes.empty() || item.paletteCount != gpu->paletteCount) return;
  const int stride = InstanceStride(*gpu);
  if (stride > r.maxTexels) {
    if (!r.warnedSize) KitLog("model with %d frames and bones is too large to draw", gpu->paletteCount);
    r.warnedSize = true;
    return;
  }
  if (r.queuedTexels + stride > r.maxTexels) SendPlan();
  const GlView* matrices = nullptr;
  DrawPlan* plan = &Prepare3DDraw(view, &matrices);
  const DrawFootprint footprint = InstanceFootprint(*gpu, item, *matrices);
  const bool outlines =
      std::any_of(item.outlineWidths, item.outlineWidths + item.outlineCount, [](float w) { return w > 0.0f; });
  int chosen = -1;
  bool sameStateBatch = false;
  for (int i = r.batchCount - 1; i >= 0; --i) {
    ModelBatch& b = r.batches[static_cast<size_t>(i)];
    if (!SameModelState(b, item, view)) continue;
    sameStateBatch = true;
    if (plan->CanJoin(b.planIndex, footprint)) chosen = i;
    break;
  }
  // A small model that cannot join its batch of instances (it must stay
  // after draws queued since) is drawn among the billboards, at its place
  // in their order, rather than opening another batch.
  if (chosen < 0 && sameStateBatch && gpu->mergeable && !outlines) {
    QueueAmongBillboards(*gpu, item, view, footprint);
    return;
  }
  if (chosen < 0) {
    if (!PlanHasRoom(1)) {
      SendPlan();
      plan = &Prepare3DDraw(view, &matrices);
    }
    if (static_cast<int>(r.batches.size()) == r.batchCount) r.batches.emplace_back();
    chosen = r.batchCount++;
    ModelBatch& b = r.batches[static_cast<size_t>(chosen)];
    b.base = item.base;
    b.gpu = gpu;
    b.view = view;
    b.depthTest = item.depthTest;
    b.depthWrite = item.depthWrite;
    b.outlineWidths.assign(item.outlineWidths, item.outlineWidths + item.outlineCount);
    b.instances = 0;
    b.texels.clear();
    b.planIndex = plan->AddBatch(PlannedBatch{kPlanModels, chosen});
  }
  ModelBatch& b = r.batches[static_cast<size_t>(chosen)];
  plan->Record(b.planIndex, footprint);
  const float header[12] = {item.ambientScale.r,      item.ambientScale.g,  item.ambientScale.b,  item.opacity,
                            item.emissiveScale.r,     item.emissiveScale.g, item.emissiveScale.b, item.emissiveScale.a,
                            view.fogOn ? 1.0f : 0.0f, view.fogStart,        view.fogEnd,          0.0f};
  b.texels.insert(b.texels.end(), header, header + 12);
  for (int k = 0; k < item.paletteCount; ++k) {
    const float* m = &item.palette[k].m[0][0];
    b.texels.insert(b.texels.end(), m, m + 16);
  }
  const size_t weightsAt = b.texels.size();
  b.texels.resize(weightsAt + 4 * static_cast<size_t>(ShapeWeightTexels(*gpu)), 0.0f);
  const int weights = std::min(item.shapeWeightCount, gpu->shapeCount);
  if (item.shapeWeights && weights > 0) std::copy(item.shapeWeights, item.shapeWeights + weights, &b.texels[weightsAt]);
  ++b.instances;
  r.queuedTexels += stride;
  Finish3DDraw();
}

void ForgetGpuModel(const ModelBase* base) {
  // Queued draws may use its buffers and textures (model batches and the
  // triangles among the billboards alike).
  SendPlan();
  R().models.erase(base);
}

bool StartModelRenderer() {
  Renderer& r = R();
  r.u = Uniforms{};
  r.program = BuildGlProgram(kModelVertexShader, kModelFragmentShader.c_str(), "model");
  if (!r.program) return false;
  const GLuint p = r.program.get();
  LocateSceneUniforms(p, &r.u.scene);
  r.u.stride = glGetUniformLocation(p, "uStride");
  r.u.first = glGetUniformLocation(p, "uFirst");
  r.u.outline = glGetUniformLocation(p, "uOutline");
  r.u.textured = glGetUniformLocation(p, "uTextured");
  r.u.diffuse = glGetUniformLocation(p, "uDiffuse");
  r.u.ambient = glGetUniformLocation(p, "uAmbient");
  r.u.emissive = glGetUniformLocation(p, "uEmissive");
  r.u.lightOn = glGetUniformLocation(p, "uLightOn");
  r.u.lightDirection = glGetUniformLocation(p, "uLightDirection");
  r.u.lightAmbient = glGetUniformLocation(p, "uLightAmbient");
  r.u.outlineColour = glGetUniformLocation(p, "uOutlineColour");
  r.u.weightsAt = glGetUniformLocation(p, "uWeightsAt");
  glUseProgram(p);
  glUniform1i(glGetUniformLocation(p, "uTexture"), 0);
  glUniform1i(glGetUniformLocation(p, "uInstances"), 1);
  glUniform1i(glGetUniformLocation(p, "uMorphs"), kMorphTextureUnit);
  GLint maxTexels = 0;
  glGetIntegerv(GL_MAX_TEXTURE_BUFFER_SIZE, &maxTexels);
  r.maxTexels = std::clamp(static_cast<int>(maxTexels), 65536, 1 << 22);
  r.instanceBuffer = MakeGlBuffer();
  r.instanceTexture = MakeGlTexture();
  glBindBuffer(GL_TEXTURE_BUFFER, r.instanceBuffer.get());
  glBufferData(GL_TEXTURE_BUFFER, 16 * sizeof(float), nullptr, GL_STREAM_DRAW);
  glBindTexture(GL_TEXTURE_BUFFER, r.instanceTexture.get());
  glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, r.instanceBuffer.get());
  glBindTexture(GL_TEXTURE_BUFFER, 0);
  r.sampler = MakeGlSampler();
  glSamplerParameteri(r.sampler.get(), GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glSamplerParameteri(r.sampler.get(), GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(r.sampler.get(), GL_TEXTURE_WRAP_S, GL_REPEAT);
  glSamplerParameteri(r.sampler.get(), GL_TEXTURE_WRAP_T, GL_REPEAT);
  const uint8_t white[4] = {255, 255, 255, 255};
  r.white = UploadTexture(1, 1, white);
  if (!StartShadingResources(p, &r.shading)) return false;
  r.batches.clear();
  r.batchCount = 0;
  r.queuedTexels = 0;
  return true;
}

void StopModelRenderer() {
  Renderer& r = R();
  r.batches.clear();
  r.batchCount = 0;
  r.queuedTexels = 0;
  r.models.clear();
  r.program.reset();
  r.instanceBuffer.reset();
  r.instanceTexture.reset();
  r.sampler.reset();
  r.white.reset();
  StopShadingResources(&r.shading);
}

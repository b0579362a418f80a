#include "kitformats/pmd_reader.h"

#include <map>
#include <utility>

#include "kitformats/mv1_builder.h"
#include "kitformats/pmd_materials.h"

namespace {

constexpr int kPmdMeshWeights = 2;

struct Build {
  const PmdFile* file = nullptr;
  const ModelReadRequest* request = nullptr;
  ModelBase* model = nullptr;
  PmdResult result;
  // Textures by (file name, required): a colour texture (required) and a
  // toon picture or sphere map (optional) of one name stay apart, so a
  // missing colour texture always fails the load. An optional one that did
  // not load is kept as -1.
  std::map<std::pair<std::string, bool>, int> textureByFile;
  // Per file vertex, the (mesh, mesh vertex) copies made of it.
  std::vector<std::vector<std::pair<int, uint32_t>>> copies;

  bool Fail(const std::string& why) {
    result.status = PmdStatus::kDamaged;
    result.message = why;
    return false;
  }
};

// The colour texture of a file name, added and loaded when first named; -1
// on failure (the result says why): a path that leaves the model's
// directory or a texture the loader refuses fails the load.
int ColourTexture(Build* b, const std::string& file) {
  const auto found = b->textureByFile.find({file, true});
  if (found != b->textureByFile.end()) return found->second;
  const int index = AddModelTexture(b->model, file, file);
  b->textureByFile.emplace(std::make_pair(file, true), index);
  ModelTexture& t = b->model->textures[index];
  const bool contained = IsContainedRelativePath(file);
  if (!contained ||
      (b->request->loadTexture && !b->request->loadTexture(b->request->textureContext, t, b->request->textureFlag))) {
    b->result.status = PmdStatus::kTextureFailed;
    b->result.message = contained ? "texture not loaded" : "texture path leaves the model's directory";
    b->result.textureName = file;
    return -1;
  }
  return index;
}

// A toon picture or sphere map, loaded when first named; -1 when it is
// missing: a name that leaves the model's directory (never handed to the
// loader), a file the loader refuses or one whose picture did not decode.
// Missing optional pictures never fail the load.
int OptionalTexture(Build* b, const std::string& file) {
  if (file.empty() || !IsContainedRelativePath(file) || !b->request->loadTexture) return -1;
  const auto found = b->textureByFile.find({file, false});
  if (found != b->textureByFile.end()) return found->second;
  int index = AddModelTexture(b->model, file, file);
  ModelTexture& t = b->model->textures[index];
  if (!b->request->loadTexture(b->request->textureContext, t, b->request->textureFlag) || t.pixels.empty()) {
    b->model->textures.pop_back();
    index = -1;
  }
  b->textureByFile.emplace(std::make_pair(file, false), index);
  return index;
}

// A toon index takes the first of its candidate pictures that loads, else
// the kit's built-in ramp. Toon 255 (none) keeps plain lighting: MMD would
// shade it through an all-white picture (no light-angle shading at all),
// but models without toon indices, the stand-in models among them, have
// always been drawn lit by the light's angle here.
void ChooseToon(Build* b, uint8_t toon, MaterialShading* shading) {
  if (toon == kPmdNoToon) return;
  shading->toon = ToonRamp::kBuiltIn;
  for (const std::string& name : PmdToonCandidates(*b->file, toon)) {
    const int texture = OptionalTexture(b, name);
    if (texture < 0) continue;
    shading->toon = ToonRamp::kTexture;
    shading->toonTexture = texture;
    return;
  }
}

bool AddMaterials(Build* b) {
  const PmdFile& f = *b->file;
  ModelBase& m = *b->model;
  for (size_t i = 0; i < f.materials.size(); ++i) {
    const PmdMaterial& pm = f.materials[i];
    const int index = AddModelMaterial(&m, "material" + std::to_string(i), pm.diffuse);
    ModelMaterial& mat = m.materials[index];
    mat.ambient = ColorF{pm.ambient.x, pm.ambient.y, pm.ambient.z, 1.0f};
    mat.specular = ColorF{pm.specular.x, pm.specular.y, pm.specular.z, 1.0f};
    mat.emissive = ColorF{0.0f, 0.0f, 0.0f, 1.0f};
    mat.power = pm.power;
    const PmdTextureNames names = SplitPmdTextureField(pm.texture);
    if (!names.colour.empty()) {
      const int texture = ColourTexture(b, names.colour);
      if (texture < 0) return false;
      mat.layers[0].push_back(MaterialLayer{texture, 0});
    }
    ChooseToon(b, pm.toon, &mat.shading);
    if (!names.sphere.empty()) {
      const int sphere = OptionalTexture(b, names.sphere);
      if (sphere >= 0) {
        mat.shading.sphere = names.blend;
        mat.shading.sphereTexture = sphere;
      }
    }
    mat.hasToon = true;
    mat.toon.type = 1;
    mat.toon.ints = {mat.shading.toonTexture, -1, 2, 1};
    mat.toon.value = pm.edge ? 1.0f : 0.0f;
    mat.toon.value2 = pm.edge ? 1.0f : 0.0f;
    mat.toon.colour = ColorF{0.0f, 0.0f, 0.0f, 1.0f};
  }
  return true;
}

bool AddMeshes(Build* b, int geometryFrame) {
  const PmdFile& f = *b->file;
  ModelBase& m = *b->model;
  std::vector<int> local(f.vertices.size(), -1);
  b->copies.assign(f.vertices.size(), {});
  size_t start = 0;
  for (size_t i = 0; i < f.materials.size(); ++i) {
    const size_t count = f.materials[i].indexCount;
    if (count == 0) continue;
    MeshGeometry g;
    g.maxWeights = kPmdMeshWeights;
    std::vector<uint8_t> edges;
    std::vector<uint16_t> source;  // the file vertex of each mesh vertex
    for (size_t k = start; k < start + count; ++k) {
      const uint16_t v = f.indices[k];
      if (local[v] < 0) {
        const PmdVertex& pv = f.vertices[v];
        local[v] = static_cast<int>(g.positions.size());
        g.positions.push_back(pv.position);
        g.normals.push_back(pv.normal);
        g.uvs.push_back(pv.u);
        g.uvs.push_back(pv.v);
        const float w = (pv.weight > 100 ? 100 : pv.weight) / 100.0f;
        std::vector<SkinWeight> weights;
        if (pv.bones[0] == pv.bones[1]) {
          weights.push_back(SkinWeight{pv.bones[0], 1.0f});
        } else {
          if (w > 0.0f) weights.push_back(SkinWeight{pv.bones[0], w});
          if (w < 1.0f) weights.push_back(SkinWeight{pv.bones[1], 1.0f - w});
        }
        g.weights.push_back(std::move(weights));
        edges.push_back(pv.noEdge == 1 ? 0 : 1);
        source.push_back(v);
      }
      g.indices.push_back(static_cast<uint32_t>(local[v]));
    }
    for (size_t k = start; k < start + count; ++k) local[f.indices[k]] = -1;
    start += count;
    const int mesh = AddModelMesh(&m, geometryFrame, static_cast<int>(i), g);
    if (mesh < 0) return b->Fail("material mesh could not be built");
    ModelMesh& mm = m.meshes[mesh];
    mm.vertexFlags |= kMeshToonEdge;
    for (int k = 0; k < mm.vertexCount; ++k) {
      m.meshVertices[mm.vertexFirst + k].toonEdge = edges[k];
      b->copies[source[k]].emplace_back(mesh, static_cast<uint32_t>(k));
    }
  }
  return true;
}

// Morphs other than the base become shapes of the geometry frame, in file
// order: each names base-morph entries (model vertices) with position
// offsets, which apply to every copy of the vertex. Of two entries for one
// vertex the later wins.
bool AddShapes(Build* b, int geometryFrame) {
  const PmdFile& f = *b->file;
  ModelBase& m = *b->model;
  const PmdMorph* base = nullptr;
  for (const PmdMorph& morph : f.morphs) {
    if (morph.type == 0) {
      base = &morph;
      break;
    }
  }
  if (!base || f.morphs.size() < 2) return true;
  // Each shape vertex is a copy of a distinct vertex of its morph, so the
  // total stays within the morphs' entries times the copies per vertex;
  // the budget keeps a file that shares one vertex among very many meshes
  // from asking for more memory than its size warrants.
  const uint64_t budget = 4096 + b->request->size / 4;
  uint64_t total = 0;
  std::vector<int> latest(f.vertices.size(), -1);  // entry of a vertex in the current morph
  m.hasShapes = true;
  ModelFrame& g = m.frames[geometryFrame];
  g.firstShapeFrame = 0;
  for (const PmdMorph& morph : f.morphs) {
    if (&morph == base) continue;
    ShapeFrame shape;
    shape.name = morph.name;
    shape.frame = geometryFrame;
    shape.firstMesh = static_cast<int>(m.shapeMeshes.size());
    std::vector<uint32_t> vertices;  // distinct model vertices, first-seen order
    for (size_t k = 0; k < morph.vertices.size(); ++k) {
      const uint32_t v = base->vertices[morph.vertices[k].index].index;
      if (latest[v] < 0) vertices.push_back(v);
      latest[v] = static_cast<int>(k);
    }
    std::map<int, std::vector<ShapeVertex>> byMesh;
    for (uint32_t v : vertices) {
      total += b->copies[v].size();
      if (total > budget) return b->Fail("morphs too large for the file");
      const Vector3 offset = morph.vertices[latest[v]].position;
      for (const auto& [mesh, vertex] : b->copies[v]) {
        byMesh[mesh].push_back(ShapeVertex{vertex, offset, Vector3{0.0f, 0.0f, 0.0f}});
      }
      latest[v] = -1;
    }
    for (auto& [mesh, list] : byMesh) {
      ShapeMesh sm;
      sm.mesh = mesh;
      sm.vertexFirst = static_cast<int>(m.shapeVertices.size());
      sm.vertexCount = static_cast<int>(list.size());
      m.shapeVertices.insert(m.shapeVertices.end(), list.begin(), list.end());
      m.shapeMeshes.push_back(sm);
      ++shape.meshCount;
    }
    if (shape.meshCount == 0) shape.firstMesh = -1;
    m.shapeFrames.push_back(shape);
  }
  m.frames[geometryFrame].shapeCount = static_cast<int>(m.shapeFrames.size());
  return true;
}

// Code page 932 names of the knee bones, which bend only about their x axis.
const char* const kKneeNames[] = {"\x8d\xb6\x82\xd0\x82\xb4" /* left knee */,
                                  "\x89\x45\x82\xd0\x82\xb4" /* right knee */};

bool IsKnee(const std::string& name) {
  for (const char* knee : kKneeNames) {
    if (name == knee) return true;
  }
  return false;
}

// The file's IK chains in file order; frame i is bone i.
void AddIkChains(const PmdFile& f, ModelBase* m) {
  for (const PmdIkChain& c : f.ikChains) {
    IkChain chain;
    chain.goal = c.bone;
    chain.effector = c.target;
    chain.iterations = c.iterations;
    chain.limit = c.limit;
    for (uint16_t link : c.links) {
      chain.links.push_back(link);
      chain.knees.push_back(IsKnee(f.bones[link].name) ? 1 : 0);
    }
    m->ikChains.push_back(std::move(chain));
  }
}

void AddSkinBones(ModelBase* m, int geometryFrame, int bones) {
  m->skinBones.resize(bones);
  m->boneList.resize(bones);
  m->boneUse.resize(bones);
  for (int i = 0; i < bones; ++i) {
    SkinBone& s = m->skinBones[i];
    s.frame = i;
    // The inverse of the bone's bind pose, a pure translation.
    const float* at = m->frames[i].worldMatrix.m[3];
    const Matrix4 offset = {
        {{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {-at[0], -at[1], -at[2], 1.0f}}};
    s.offset = offset;
    s.useFirst = i;
    s.useCount = 1;
    m->boneList[i] = i;
    m->boneUse[i] = BoneUse{geometryFrame, i};
  }
  m->frames[geometryFrame].boneListFirst = 0;
  m->frames[geometryFrame].boneListCount = bones;
}

}  // namespace

PmdResult PmdBuildModel(const PmdFile& file, const ModelReadRequest& request, ModelBase* out) {
  *out = ModelBase{};
  Build b;
  b.file = &file;
  b.request = &request;
  b.model = out;
  ModelBase& m = *out;
  m.path = request.path;
  m.fileName = request.fileName;
  m.directory = Mv1ModelDirectory(request.directory);
  const int bones = static_cast<int>(file.bones.size());
  for (const PmdBone& bone : file.bones) AddModelFrame(&m, bone.name, -1);
  for (int i = 0; i < bones; ++i) {
    const PmdBone& bone = file.bones[i];
    ModelFrame& frame = m.frames[i];
    frame.parent = bone.parent == kPmdNoBone ? -1 : bone.parent;
    const Vector3 base = frame.parent < 0 ? Vector3{0.0f, 0.0f, 0.0f} : file.bones[frame.parent].position;
    frame.translation = Vector3{bone.position.x - base.x, bone.position.y - base.y, bone.position.z - base.z};
  }
  const int geometryFrame = AddModelFrame(&m, file.name, -1);
  bool ok = ComputeBindPose(&m) || b.Fail("bone parent links loop");
  ok = ok && AddMaterials(&b) && AddMeshes(&b, geometryFrame) && AddShapes(&b, geometryFrame);
  if (!ok) {
    *out = ModelBase{};
    return b.result;
  }
  FinishModel(&m);
  AddSkinBones(&m, geometryFrame, bones);
  AddIkChains(file, &m);
  b.result.status = PmdStatus::kOk;
  b.result.message.clear();
  return b.result;
}

PmdResult PmdReader(const ModelReadRequest& request, ModelBase* out) {
  *out = ModelBase{};
  PmdFile file;
  const PmdResult parsed = PmdParse(request.image, request.size, &file);
  if (parsed.status != PmdStatus::kOk) return parsed;
  return PmdBuildModel(file, request, out);
}

#include "platform/kit_model.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "kitformats/model_base.h"
#include "kitformats/mv1_reader.h"
#include "kitformats/pmd_reader.h"
#include "platform/kit_call_log.h"
#include "platform/kit_files.h"
#include "platform/kit_handles.h"
#include "platform/kit_math.h"
#include "platform/kit_system.h"
#include "platform/kit_text_encoding.h"

namespace {

// Per-instance state over the model base shared by every clone.
struct ModelInstance {
  std::shared_ptr<const ModelBase> base;
  Vector3 position{0.0f, 0.0f, 0.0f};
  Vector3 scale{1.0f, 1.0f, 1.0f};
  Matrix4 rotation = IdentityMatrix();
  bool visible = true;
  float opacity = 1.0f;
  ColorF emissiveScale{1.0f, 1.0f, 1.0f, 1.0f};
  ColorF ambientScale{1.0f, 1.0f, 1.0f, 1.0f};
  bool depthTest = true;
  bool depthWrite = true;
  std::vector<float> animationWeights;
  bool hasCollision = false;
};

struct HitList {
  int count = 0;
};

HandleRegistry<ModelInstance>& Models() {
  static HandleRegistry<ModelInstance> store(HandleKind::Model);
  return store;
}

HandleRegistry<HitList>& HitLists() {
  static HandleRegistry<HitList> store(HandleKind::HitList);
  return store;
}

int gMmdPhysicsMode = 0;

// Checks that a texture's images can be read through the file layer (the
// renderer loads them when it draws the model).
bool TextureFilesReadable(void*, const ModelTexture& texture, int) {
  std::vector<uint8_t> bytes;
  for (const std::string* path : {&texture.colourPath, &texture.alphaPath}) {
    if (!path->empty() && !ReadKitFile(path->c_str(), &bytes)) return false;
  }
  return true;
}

// The model formats other than MV1; each answers -1 until it exists.
using ModelReader = int (*)(const ModelReadRequest& request, ModelBase* out);
int NoReader(const ModelReadRequest&, ModelBase*) { return -1; }

bool ReadMotionFile(void*, const std::string& path, std::vector<uint8_t>* bytes) {
  return ReadKitFile(path.c_str(), bytes);
}

// A PMD model, then the motions "<name>000.vmd", "<name>001.vmd", ... beside
// it as animations 0, 1, ... (physics is never simulated, whatever the MMD
// physics mode says).
int ReadPmdModel(const ModelReadRequest& request, ModelBase* out) {
  const PmdResult pmd = PmdReader(request, out);
  if (pmd.status == PmdStatus::kNotPmd) return -1;
  if (pmd.status == PmdStatus::kTextureFailed) {
    const std::string line = Cp932FromUtf8("PMD LoadModel Error : テクスチャ ") + pmd.textureName +
                             Cp932FromUtf8(" の読み込みに失敗しました");
    KitLog("%s", line.c_str());
    return -1;
  }
  if (pmd.status != PmdStatus::kOk) {
    KitLog("PMD LoadModel Error : %s: %s", request.path.c_str(), pmd.message.c_str());
    return -1;
  }
  std::vector<std::string> messages;
  PmdLoadMotions(out, ReadMotionFile, nullptr, &messages);
  for (const std::string& m : messages) KitLog("VMD LoadMotion Error : %s", m.c_str());
  return 0;
}

// A VMD motion loaded on its own is not a model.
constexpr ModelReader kOtherReaders[] = {NoReader /* MQO */, NoReader /* X */, ReadPmdModel, NoReader /* VMD */};

}  // namespace

void SetMmdPhysicsMode(int mode) { gMmdPhysicsMode = mode; }

KitHandle ModelLoad(const char* path) {
  LogKitCall("ModelLoad %s", path ? path : "");
  std::vector<uint8_t> file;
  if (!path || !ReadKitFile(path, &file)) {
    KitLog("model file not read: %s", path ? path : "");
    return kNoHandle;
  }
  const size_t size = file.size();
  file.push_back(0);
  const std::string whole(path);
  size_t slash = std::string::npos;  // the last separator (not a double-byte character's trail byte)
  for (size_t i = 0; i < whole.size(); ++i) {
    if (IsCp932LeadByte(static_cast<unsigned char>(whole[i]))) ++i;
    else if (whole[i] == '/' || whole[i] == '\\') slash = i;
  }
  const std::string name = slash == std::string::npos ? whole : whole.substr(slash + 1);
  ModelReadRequest request;
  request.image = file.data();
  request.size = size;
  request.path = whole;
  request.fileName = name.substr(0, name.find_last_of('.'));
  request.directory = slash == std::string::npos ? std::string() : whole.substr(0, slash + 1);
  request.loadTexture = TextureFilesReadable;
  auto base = std::make_shared<ModelBase>();
  const Mv1ReadResult mv1 = Mv1Reader(request, base.get());
  bool loaded = mv1.status == Mv1Status::kOk;
  if (mv1.status == Mv1Status::kTextureFailed) {
    // The log takes code page 932 text; the texture's name already is.
    const std::string line = Cp932FromUtf8("MV1 LoadModel Error : テクスチャ ") + mv1.textureName +
                             Cp932FromUtf8(" の読み込みに失敗しました");
    KitLog("%s", line.c_str());
    return kNoHandle;
  }
  if (mv1.status == Mv1Status::kDamaged) {
    KitLog("MV1 LoadModel Error : %s: %s", path, mv1.message.c_str());
    return kNoHandle;
  }
  for (ModelReader reader : kOtherReaders) {
    if (loaded) break;
    loaded = reader(request, base.get()) == 0;
  }
  if (!loaded) {
    KitLog("model not loaded (unknown format): %s", path);
    return kNoHandle;
  }
  ModelInstance instance;
  instance.base = std::move(base);
  return Models().Add(std::move(instance));
}

KitHandle CloneModel(KitHandle model) {
  const ModelInstance* source = Models().Get(model);
  if (!source) return kNoHandle;
  ModelInstance copy;
  copy.base = source->base;
  return Models().Add(copy);
}

int DestroyModel(KitHandle model) { return Models().Release(model) ? 0 : -1; }
int RenderModel(KitHandle model) { return Models().IsLive(model) ? 0 : -1; }
bool IsModelHandle(KitHandle model) { return Models().IsLive(model); }

int PlaceModel(KitHandle model, Vector3 position) {
  ModelInstance* m = Models().Get(model);
  if (!m) return -1;
  m->position = position;
  return 0;
}

Vector3 ModelPosition(KitHandle model) {
  const ModelInstance* m = Models().Get(model);
  return m ? m->position : Vector3{0.0f, 0.0f, 0.0f};
}

int ScaleModel(KitHandle model, Vector3 scale) {
  ModelInstance* m = Models().Get(model);
  if (!m) return -1;
  m->scale = scale;
  return 0;
}

Vector3 ModelScale(KitHandle model) {
  const ModelInstance* m = Models().Get(model);
  return m ? m->scale : Vector3{1.0f, 1.0f, 1.0f};
}

int RotateModelEuler(KitHandle model, Vector3 angles) {
  ModelInstance* m = Models().Get(model);
  if (!m) return -1;
  // X, then Y, then Z, each about the fixed world axes.
  const Matrix4 x = RotationAboutAxis(Vector3{1.0f, 0.0f, 0.0f}, angles.x);
  const Matrix4 y = RotationAboutAxis(Vector3{0.0f, 1.0f, 0.0f}, angles.y);
  const Matrix4 z = RotationAboutAxis(Vector3{0.0f, 0.0f, 1.0f}, angles.z);
  m->rotation = MultiplyMatrices(MultiplyMatrices(x, y), z);
  return 0;
}

int OrientModelByAxes(KitHandle model, Vector3 zAxis, Vector3 yAxis, float twist) {
  ModelInstance* m = Models().Get(model);
  if (!m) return -1;
  const Vector3 z = Normalize3(zAxis);
  const Vector3 x = Normalize3(Cross3(yAxis, z));
  const Vector3 y = Cross3(z, x);
  const Matrix4 axes = MatrixFromAxes(x, y, z, Vector3{0.0f, 0.0f, 0.0f});
  m->rotation = MultiplyMatrices(RotationAboutAxis(Vector3{0.0f, 0.0f, 1.0f}, twist), axes);
  return 0;
}

Matrix4 ModelMatrix(KitHandle model) {
  const ModelInstance* m = Models().Get(model);
  if (!m) return IdentityMatrix();
  Matrix4 r = m->rotation;
  const float s[3] = {m->scale.x, m->scale.y, m->scale.z};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) r.m[i][j] *= s[i];
  }
  r.m[3][0] = m->position.x;
  r.m[3][1] = m->position.y;
  r.m[3][2] = m->position.z;
  return r;
}

int ShowModel(KitHandle model, int visible) {
  ModelInstance* m = Models().Get(model);
  if (!m) return -1;
  m->visible = visible != 0;
  return 0;
}

int IsModelShown(KitHandle model) {
  const ModelInstance* m = Models().Get(model);
  return (m && m->visible) ? 1 : 0;
}

int SetModelOpacity(KitHandle model, float opacity) {
  ModelInstance* m = Models().Get(model);
  if (!m) return -1;
  m->opacity = opacity < 0.0f ? 0.0f : opacity > 1.0f ? 1.0f : opacity;
  return 0;
}

float ModelOpacity(KitHandle model) {
  const ModelInstance* m = Models().Get(model);
  return m ? m->opacity : -1.0f;
}

int SetModelEmissiveScale(KitHandle model, ColorF scale) {
  ModelInstance* m = Models().Get(model);
  if (!m) return -1;
  m->emissiveScale = scale;
  return 0;
}

int SetModelAmbientScale(KitHandle model, ColorF scale) {
  ModelInstance* m = Models().Get(model);
  if (!m) return -1;
  m->ambientScale = scale;
  return 0;
}

int SetModelDepthTest(KitHandle model, int on) {
  ModelInstance* m = Models().Get(model);
  if (!m) return -1;
  m->depthTest = on != 0;
  return 0;
}

int SetModelDepthWrite(KitHandle model, int on) {
  ModelInstance* m = Models().Get(model);
  if (!m) return -1;
  m->depthWrite = on != 0;
  return 0;
}

int ModelMaterialCount(KitHandle model) {
  const ModelInstance* m = Models().Get(model);
  if (!m) return -1;
  return m->base ? static_cast<int>(m->base->materials.size()) : 0;
}

int SetOutlineWidth(KitHandle model, int material, float) {
  return (material >= 0 && material < ModelMaterialCount(model)) ? 0 : -1;
}

int SetOutlineDotWidth(KitHandle model, int material, float width) { return SetOutlineWidth(model, material, width); }

int AttachModelAnimation(KitHandle model, int animation) {
  ModelInstance* m = Models().Get(model);
  if (!m || animation < 0) return -1;
  m->animationWeights.push_back(1.0f);
  return static_cast<int>(m->animationWeights.size()) - 1;
}

int SetAnimationWeight(KitHandle model, int attachment, float weight) {
  ModelInstance* m = Models().Get(model);
  if (!m || attachment < 0 || attachment >= static_cast<int>(m->animationWeights.size())) return -1;
  m->animationWeights[attachment] = weight;
  return 0;
}

int BuildModelCollision(KitHandle model, int, int, int, int) {
  ModelInstance* m = Models().Get(model);
  if (!m) return -1;
  m->hasCollision = true;
  return 0;
}

int RefreshModelCollision(KitHandle model, int) {
  const ModelInstance* m = Models().Get(model);
  return (m && m->hasCollision) ? 0 : -1;
}

ModelHitResult SphereHitsModel(KitHandle model, int, Vector3, float) {
  if (!Models().IsLive(model)) return ModelHitResult{kNoHandle, 0};
  return ModelHitResult{HitLists().Add(HitList{}), 0};
}

int FreeHitList(KitHandle hitList) { return HitLists().Release(hitList) ? 0 : -1; }

int FreeModelCollision(KitHandle model, int) {
  ModelInstance* m = Models().Get(model);
  if (!m) return -1;
  m->hasCollision = false;
  return 0;
}

/*
 * Loads models from files and keeps per-instance placement, look, animation and collision state
 * over a model base that clones share. ModelLoad reads the file and tries the MV1 reader first,
 * then a fixed list of other readers. Each success is stored in the Models registry behind a
 * handle. Drawing and collision both build a skinning palette from the instance's attachments and
 * placement (InstancePalette), and collision additionally applies blend-shape offsets to the
 * triangles. Sphere queries return their polygons as a separate HitList handle, which stays
 * registered until FreeHitList releases it.
 */
#include "platform/kit_model.h"

#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kitformats/model_base.h"
#include "kitformats/mv1_reader.h"
#include "kitformats/pmd_reader.h"
#include "platform/kit_3d.h"
#include "platform/kit_backend.h"
#include "platform/kit_call_log.h"
#include "platform/kit_collision.h"
#include "platform/kit_files.h"
#include "platform/kit_handles.h"
#include "platform/kit_image_decode.h"
#include "platform/kit_math.h"
#include "platform/kit_model_morph.h"
#include "platform/kit_model_pose.h"
#include "platform/kit_system.h"
#include "platform/kit_text_encoding.h"

namespace {

// Per-instance state over the model base shared by every clone.
struct ModelInstance {
  // Shared with every clone. DestroyModel uses its use count to tell which instance is the last
  // one.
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
  std::vector<AnimationAttachment> attachments;
  std::vector<float> outlineWidths;     // per material (empty: all 0)
  std::vector<float> outlineDotWidths;  // per material (empty: all 0)
  // Collision grids by frame (-1: the whole model).
  std::vector<std::pair<int, CollisionGrid>> grids;
};

struct HitList {
  std::vector<ModelTriangle> polygons;
};

// Created on first use and kept for the whole run. Handles index into it.
HandleRegistry<ModelInstance>& Models() {
  static HandleRegistry<ModelInstance> store(HandleKind::Model);
  return store;
}

HandleRegistry<HitList>& HitLists() {
  static HandleRegistry<HitList> store(HandleKind::HitList);
  return store;
}

int gMmdPhysicsMode = 0;

// Reads one image of a texture and decodes it; kRead when it reads but does
// not decode.
enum class PictureRead { kMissing, kRead, kDecoded };
// Missing is reported only when the file cannot be read. A read failure is not logged here, but a
// decode failure is.
PictureRead ReadPicture(const std::string& path, DecodedImage* out) {
  std::vector<uint8_t> bytes;
  if (!ReadKitFile(path.c_str(), &bytes)) return PictureRead::kMissing;
  std::string error;
  if (!DecodeImage(bytes.data(), bytes.size(), out, &error)) {
    KitLog("model texture %s: %s", path.c_str(), error.c_str());
    return PictureRead::kRead;
  }
  return PictureRead::kDecoded;
}

// Reads a texture's colour image and, when it names one, its alpha image
// (whose red channel becomes the alpha of a picture of the same size), once,
// at load time; the texture keeps the decoded picture for the renderer. A
// missing image fails the load, and so does one that does not decode when
// `mustDecode`.
bool LoadTexturePicture(ModelTexture& texture, bool mustDecode) {
  DecodedImage colour;
  bool decoded = true;
  if (!texture.colourPath.empty()) {
    const PictureRead r = ReadPicture(texture.colourPath, &colour);
    // A missing colour image always fails the load. A colour image that reads but does not decode
    // fails it only under mustDecode; otherwise the texture is left without pixels.
    if (r == PictureRead::kMissing || (mustDecode && r != PictureRead::kDecoded)) return false;
    decoded = r == PictureRead::kDecoded;
  }
  if (!texture.alphaPath.empty()) {
    DecodedImage alpha;
    const PictureRead r = ReadPicture(texture.alphaPath, &alpha);
    if (r == PictureRead::kMissing || (mustDecode && r != PictureRead::kDecoded)) return false;
    if (decoded && r == PictureRead::kDecoded && alpha.width == colour.width && alpha.height == colour.height) {
      // Copies the alpha picture's red byte (offset i) into the colour picture's alpha byte
      // (offset i+3). This happens only when both pictures decoded and their sizes match;
      // otherwise the alpha image is ignored.
      for (size_t i = 0; i + 3 < colour.rgba.size(); i += 4) colour.rgba[i + 3] = alpha.rgba[i];
    }
  }
  if (decoded) {
    texture.pixelWidth = colour.width;
    texture.pixelHeight = colour.height;
    texture.pixels = std::move(colour.rgba);
  }
  return true;
}

// MV1 models: a texture that does not decode fails the load.
bool LoadMv1Texture(void*, ModelTexture& texture, int) { return LoadTexturePicture(texture, true); }
// PMD models keep their earlier rule: a texture must be readable; one that
// does not decode is drawn without its picture.
bool LoadPmdTexture(void*, ModelTexture& texture, int) { return LoadTexturePicture(texture, false); }

// What a reader of one of the model formats other than MV1 made of a file:
// not its format (the next reader tries), its format but damaged (the reader
// has logged why, and no other reader tries), or a loaded model.
enum class ReaderAnswer { kNotThisFormat, kFailed, kLoaded };
using ModelReader = ReaderAnswer (*)(const ModelReadRequest& request, ModelBase* out);
// A format without a reader yet.
ReaderAnswer NoReader(const ModelReadRequest&, ModelBase*) { return ReaderAnswer::kNotThisFormat; }

// Fits the motion loader's callback shape. The context pointer is unused, which is why nullptr is
// passed for it.
bool ReadMotionFile(void*, const std::string& path, std::vector<uint8_t>* bytes) {
  return ReadKitFile(path.c_str(), bytes);
}

// A PMD model, then the motions "<name>000.vmd", "<name>001.vmd", ... beside
// it as animations 0, 1, ... (physics is never simulated, whatever the MMD
// physics mode says).
ReaderAnswer ReadPmdModel(const ModelReadRequest& mv1Request, ModelBase* out) {
  // The request is copied so that only this reader swaps in the PMD texture rule.
  ModelReadRequest request = mv1Request;
  request.loadTexture = LoadPmdTexture;
  const PmdResult pmd = PmdReader(request, out);
  if (pmd.status == PmdStatus::kNotPmd) return ReaderAnswer::kNotThisFormat;
  if (pmd.status == PmdStatus::kTextureFailed) {
    // Logs a code page 932 line built around the texture name, as ModelLoad does for MV1 textures.
    const std::string line = Cp932FromUtf8("PMD LoadModel Error : テクスチャ ") + pmd.textureName +
                             Cp932FromUtf8(" の読み込みに失敗しました");
    KitLog("%s", line.c_str());
    return ReaderAnswer::kFailed;
  }
  if (pmd.status != PmdStatus::kOk) {
    KitLog("PMD LoadModel Error : %s: %s", request.path.c_str(), pmd.message.c_str());
    return ReaderAnswer::kFailed;
  }
  std::vector<std::string> messages;
  // Motion failures are logged one by one but do not fail the load; the model is still returned as
  // loaded.
  PmdLoadMotions(out, ReadMotionFile, nullptr, &messages);
  for (const std::string& m : messages) KitLog("VMD LoadMotion Error : %s", m.c_str());
  return ReaderAnswer::kLoaded;
}

// A VMD motion loaded on its own is not a model.
constexpr ModelReader kOtherReaders[] = {NoReader /* MQO */, NoReader /* X */, ReadPmdModel, NoReader /* VMD */};

// A fresh instance of a base in the default placement.
ModelInstance NewInstance(std::shared_ptr<const ModelBase> base) {
  ModelInstance instance;
  instance.base = std::move(base);
  return instance;
}

// Each of the first three rows of the rotation is scaled by its axis's scale; for example, a scale
// x of 2 doubles row 0. The position goes in the fourth row.
Matrix4 InstanceMatrix(const ModelInstance& m) {
  Matrix4 r = m.rotation;
  const float s[3] = {m.scale.x, m.scale.y, m.scale.z};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) r.m[i][j] *= s[i];
  }
  r.m[3][0] = m.position.x;
  r.m[3][1] = m.position.y;
  r.m[3][2] = m.position.z;
  return r;
}

// The palette of an instance in its current placement and pose.
void InstancePalette(const ModelInstance& m, std::vector<Matrix4>* palette) {
  // Reused between calls on the same thread, so posing does not allocate a new buffer for each
  // call.
  static thread_local std::vector<Matrix4> frames;
  PoseModelFrames(*m.base, m.attachments, &frames);
  BuildModelPalette(*m.base, frames, InstanceMatrix(m), palette);
}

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
  // A zero byte is appended after the data but not counted in size, so readers that scan text find
  // an end.
  file.push_back(0);
  const std::string whole(path);
  size_t slash = std::string::npos;  // the last separator (not a double-byte character's trail byte)
  // Skips the trail byte of a double-byte character, because that byte can equal a backslash. For
  // "dir/model.pmd" the result is name "model.pmd", fileName "model" and directory "dir/".
  for (size_t i = 0; i < whole.size(); ++i) {
    if (IsCp932LeadByte(static_cast<unsigned char>(whole[i])))
      ++i;
    else if (whole[i] == '/' || whole[i] == '\\')
      slash = i;
  }
  const std::string name = slash == std::string::npos ? whole : whole.substr(slash + 1);
  ModelReadRequest request;
  request.image = file.data();
  request.size = size;
  request.path = whole;
  // A name without a dot is kept whole, because find_last_of returns npos and substr takes
  // everything.
  request.fileName = name.substr(0, name.find_last_of('.'));
  request.directory = slash == std::string::npos ? std::string() : whole.substr(0, slash + 1);
  request.loadTexture = LoadMv1Texture;
  auto base = std::make_shared<ModelBase>();
  const Mv1ReadResult mv1 = Mv1Reader(request, base.get());
  // Any MV1 status not handled below (the file is not MV1) falls through to the other readers,
  // which fill the same base.
  bool loaded = mv1.status == Mv1Status::kOk;
  if (mv1.status == Mv1Status::kTextureFailed) {
    // The log takes code page 932 text; the texture's name already is.
    const std::string line = Cp932FromUtf8("MV1 LoadModel Error : テクスチャ ") + mv1.textureName +
                             Cp932FromUtf8(" の読み込みに失敗しました");
    KitLog("%s", line.c_str());
    return kNoHandle;
  }
  if (mv1.status == Mv1Status::kNoMemory) {
    KitLog("%s",
           Cp932FromUtf8("MV1 LoadModel Error : 圧縮データを解凍するためのメモリ領域の確保に失敗しました").c_str());
    return kNoHandle;
  }
  if (mv1.status == Mv1Status::kDamaged) {
    KitLog("MV1 LoadModel Error : %s: %s", path, mv1.message.c_str());
    return kNoHandle;
  }
  for (ModelReader reader : kOtherReaders) {
    if (loaded) break;
    const ReaderAnswer answer = reader(request, base.get());
    // The reader that knew the format has logged its reason; one line says it.
    if (answer == ReaderAnswer::kFailed) return kNoHandle;
    loaded = answer == ReaderAnswer::kLoaded;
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
  // A clone shares the base but starts in the default placement, with no animations, outlines or
  // collision grids.
  return Models().Add(NewInstance(source->base));
}

int DestroyModel(KitHandle model) {
  ModelInstance* m = Models().Get(model);
  if (!m) return -1;
  // The last instance of a base takes the device's copy of it along.
  if (m->base.use_count() == 1 && IsKitStarted() && ActiveBackend().models->forgetModel) {
    ActiveBackend().models->forgetModel(m->base.get());
  }
  return Models().Release(model) ? 0 : -1;
}

int RenderModel(KitHandle model) {
  LogKitCall("RenderModel %d", model);
  const ModelInstance* m = Models().Get(model);
  if (!m) return -1;
  // A hidden model, or a kit that has not started, is skipped but counts as success.
  if (!m->visible || !IsKitStarted()) return 0;
  const KitModelOps* ops = ActiveBackend().models;
  if (!ops || !ops->drawModel) return 0;
  // Thread-local buffers avoid allocating a new buffer on every draw. The pointers to them stay
  // valid during the drawModel call.
  static thread_local std::vector<Matrix4> palette;
  static thread_local std::vector<float> shapeWeights;
  InstancePalette(*m, &palette);
  const bool morphed = BlendShapeWeights(*m->base, m->attachments, &shapeWeights);
  ModelDrawItem item;
  item.base = m->base.get();
  item.palette = palette.data();
  item.paletteCount = static_cast<int>(palette.size());
  item.ambientScale = m->ambientScale;
  item.emissiveScale = m->emissiveScale;
  item.opacity = m->opacity;
  // The depth buffer is used where both the 3D state and the model ask for
  // it (so switching the 3D depth test off draws a model through others).
  const View3DState& view = Current3DState();
  item.depthTest = m->depthTest && view.depthTest;
  item.depthWrite = m->depthWrite && view.depthWrite;
  item.outlineWidths = m->outlineWidths.data();
  item.outlineCount = static_cast<int>(m->outlineWidths.size());
  // Shape weights are passed only when some attachment produced a morph.
  item.shapeWeights = morphed ? shapeWeights.data() : nullptr;
  item.shapeWeightCount = morphed ? static_cast<int>(shapeWeights.size()) : 0;
  ops->drawModel(item, view);
  return 0;
}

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
  // Recomputing y from z and x makes the three axes perpendicular even when yAxis is not exactly
  // perpendicular to zAxis.
  const Vector3 y = Cross3(z, x);
  const Matrix4 axes = MatrixFromAxes(x, y, z, Vector3{0.0f, 0.0f, 0.0f});
  // The twist about Z comes first in the product, ahead of the axes matrix.
  m->rotation = MultiplyMatrices(RotationAboutAxis(Vector3{0.0f, 0.0f, 1.0f}, twist), axes);
  return 0;
}

Matrix4 ModelMatrix(KitHandle model) {
  const ModelInstance* m = Models().Get(model);
  return m ? InstanceMatrix(*m) : IdentityMatrix();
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
  // Opacity is clamped to 0..1. ModelOpacity returns -1 only for a bad handle.
  m->opacity = opacity < 0.0f ? 0.0f : opacity > 1.0f ? 1.0f : opacity;
  return 0;
}

float ModelOpacity(KitHandle model) {
  const ModelInstance* m = Models().Get(model);
  return m ? m->opacity : -1.0f;
}

int SetModelEmissiveScale(KitHandle model, ColorF scale) {
  // The format arguments are built only when call logging is on.
  if (IsKitCallLogEnabled()) {
    LogKitCall("SetModelEmissiveScale %d %.3f %.3f %.3f %.3f", model, scale.r, scale.g, scale.b, scale.a);
  }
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

namespace {
// Grows the chosen width list to one entry per material the first time it is touched, filled with
// zeros. With 3 materials, setting material 1 to w gives {0, w, 0}. Reading a width also resizes
// the list.
float* OutlineSlot(KitHandle model, int material, bool dot) {
  ModelInstance* m = Models().Get(model);
  if (!m || material < 0) return nullptr;
  const size_t materials = m->base->materials.size();
  if (static_cast<size_t>(material) >= materials) return nullptr;
  std::vector<float>& widths = dot ? m->outlineDotWidths : m->outlineWidths;
  if (widths.size() != materials) widths.assign(materials, 0.0f);
  return &widths[material];
}
}  // namespace

int SetOutlineWidth(KitHandle model, int material, float width) {
  float* slot = OutlineSlot(model, material, false);
  if (!slot) return -1;
  *slot = std::isfinite(width) && width > 0.0f ? width : 0.0f;
  return 0;
}

// The dot width (an outline width in screen pixels) is kept for reading
// back; outlines are drawn with the world-space width.
int SetOutlineDotWidth(KitHandle model, int material, float width) {
  float* slot = OutlineSlot(model, material, true);
  if (!slot) return -1;
  *slot = std::isfinite(width) && width > 0.0f ? width : 0.0f;
  return 0;
}

float ModelOutlineWidth(KitHandle model, int material) {
  const float* slot = OutlineSlot(model, material, false);
  return slot ? *slot : -1.0f;
}

int AttachModelAnimation(KitHandle model, int animation) {
  ModelInstance* m = Models().Get(model);
  if (!m || !m->base) return -1;
  const int set = FindAnimationSetByNumber(*m->base, animation);
  if (set < 0) return -1;
  AnimationAttachment a;
  a.set = set;
  m->attachments.push_back(a);
  // Returns the new attachment's index. Attachments are only ever appended, so earlier indices
  // stay valid.
  return static_cast<int>(m->attachments.size()) - 1;
}

int SetAnimationWeight(KitHandle model, int attachment, float weight) {
  ModelInstance* m = Models().Get(model);
  if (!m || attachment < 0 || attachment >= static_cast<int>(m->attachments.size())) return -1;
  // A non-finite weight becomes 0.
  m->attachments[attachment].weight = std::isfinite(weight) ? weight : 0.0f;
  return 0;
}

float ModelAnimationWeight(KitHandle model, int attachment) {
  const ModelInstance* m = Models().Get(model);
  if (!m || attachment < 0 || attachment >= static_cast<int>(m->attachments.size())) return -1.0f;
  return m->attachments[attachment].weight;
}

Matrix4 ModelFrameMatrix(KitHandle model, int frame) {
  const ModelInstance* m = Models().Get(model);
  // Out-of-range frames return the identity matrix. Otherwise the whole palette is built, and the
  // entry at the frame number is returned.
  if (!m || frame < 0 || frame >= static_cast<int>(m->base->frames.size())) return IdentityMatrix();
  std::vector<Matrix4> palette;
  InstancePalette(*m, &palette);
  return palette[frame];
}

namespace {
// Linear search. The returned pointer is valid only until grids is next resized.
CollisionGrid* FindGrid(ModelInstance* m, int frame) {
  for (auto& g : m->grids) {
    if (g.first == frame) return &g.second;
  }
  return nullptr;
}

bool FrameArgumentValid(const ModelInstance& m, int frame) {
  // -1 selects the whole model. Any other value must be an existing frame.
  return frame == -1 || (frame >= 0 && frame < static_cast<int>(m.base->frames.size()));
}

// The polygons as drawing places them: posed, morphed and skinned.
void CurrentTriangles(const ModelInstance& m, int frame, std::vector<ModelTriangle>* out) {
  static thread_local std::vector<Matrix4> palette;
  static thread_local std::vector<float> weights;
  static thread_local std::vector<Vector3> offsets;
  InstancePalette(m, &palette);
  const bool morphed = BlendShapeWeights(*m.base, m.attachments, &weights);
  // Offsets are computed only when there are weights to apply.
  if (morphed) MorphOffsets(*m.base, weights, &offsets);
  CollectModelTriangles(*m.base, palette, frame, out, morphed ? &offsets : nullptr);
}
}  // namespace

int BuildModelCollision(KitHandle model, int frame, int divX, int divY, int divZ) {
  ModelInstance* m = Models().Get(model);
  if (!m || !FrameArgumentValid(*m, frame)) return -1;
  std::vector<ModelTriangle> triangles;
  CurrentTriangles(*m, frame, &triangles);
  CollisionGrid* grid = FindGrid(m, frame);
  // An existing grid for this frame is rebuilt in place, with the new divisions.
  if (!grid) {
    m->grids.emplace_back(frame, CollisionGrid{});
    // The pointer is taken after emplace_back, so a reallocation caused by that call cannot
    // invalidate it.
    grid = &m->grids.back().second;
  }
  BuildCollisionGrid(std::move(triangles), divX, divY, divZ, grid);
  return 0;
}

int RefreshModelCollision(KitHandle model, int frame) {
  ModelInstance* m = Models().Get(model);
  if (!m) return -1;
  CollisionGrid* grid = FindGrid(m, frame);
  // A refresh needs a grid built earlier, and it reuses that grid's divisions.
  if (!grid) return -1;
  std::vector<ModelTriangle> triangles;
  CurrentTriangles(*m, frame, &triangles);
  BuildCollisionGrid(std::move(triangles), grid->divisions[0], grid->divisions[1], grid->divisions[2], grid);
  return 0;
}

ModelHitResult SphereHitsModel(KitHandle model, int frame, Vector3 centre, float radius) {
  ModelInstance* m = Models().Get(model);
  if (!m || !FrameArgumentValid(*m, frame)) return ModelHitResult{kNoHandle, 0};
  HitList list;
  // With a grid, the query runs against the triangles saved in that grid. Without one, every
  // current triangle is tested, and a negative radius matches nothing.
  if (const CollisionGrid* grid = FindGrid(m, frame)) {
    std::vector<int> hits;
    SphereHitsGrid(*grid, centre, radius, &hits);
    for (int t : hits) list.polygons.push_back(grid->triangles[t]);
  } else {
    std::vector<ModelTriangle> triangles;
    CurrentTriangles(*m, frame, &triangles);
    for (const ModelTriangle& t : triangles) {
      if (radius >= 0.0f && SphereTouchesTriangle(centre, radius, t.corners)) list.polygons.push_back(t);
    }
  }
  const int count = static_cast<int>(list.polygons.size());
  // A hit list is registered even when it holds no polygons, so the caller must free every handle
  // returned. Bad arguments return kNoHandle and no list.
  return ModelHitResult{HitLists().Add(std::move(list)), count};
}

int HitListPolygon(KitHandle hitList, int index, ModelHitPolygon* out) {
  const HitList* list = HitLists().Get(hitList);
  if (!list || !out || index < 0 || index >= static_cast<int>(list->polygons.size())) return -1;
  const ModelTriangle& t = list->polygons[index];
  for (int k = 0; k < 3; ++k) out->corners[k] = t.corners[k];
  out->frame = t.frame;
  out->mesh = t.mesh;
  out->material = t.material;
  return 0;
}

int FreeHitList(KitHandle hitList) { return HitLists().Release(hitList) ? 0 : -1; }

int FreeModelCollision(KitHandle model, int frame) {
  ModelInstance* m = Models().Get(model);
  if (!m) return -1;
  for (size_t i = 0; i < m->grids.size(); ++i) {
    // Frames are unique in grids because BuildModelCollision reuses an existing entry, so removing
    // the first match removes the only one.
    if (m->grids[i].first == frame) {
      m->grids.erase(m->grids.begin() + static_cast<std::ptrdiff_t>(i));
      return 0;
    }
  }
  return -1;
}

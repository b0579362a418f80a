// The kit's in-memory model: everything a model file holds, decoded once at
// load and shared (read-only) by every instance cloned from it.
//
// The layout serves the renderer and the animation player rather than the
// file: every kind of record sits in one flat array indexed by its number,
// links between records are indices (-1 for none), vertex data sits in a few
// model-wide arrays that a frame, mesh or triangle list addresses by
// (first, count), and every key set carries its times and values as plain
// float arrays.
//
// Conventions (how the data is meant to be read; the MV1 writer produces
// exactly this and the MV1 reader keeps it unchanged):
//  - Vectors are row vectors and matrices follow Matrix4's row-vector
//    convention: a point p transforms as p x M, and "A then B" is A x B.
//  - Frame transform: local = S x R x T with S the scale, T the translation
//    and R = Euler(rotation, rotationOrder) x Q(quaternion). A frame's world
//    (bind-pose) matrix is local x parent's world; top-level frames use their
//    local matrix. The loader fills localMatrix and worldMatrix with these.
//  - Rotation order codes (ModelRotationOrder): the first-named axis turns
//    first, so kXyz means Rx x Ry x Rz. Codes outside 0..5 count as kXyz.
//  - Skinning: a weight's bone index counts within the weighted frame's own
//    bone list (ModelFrame::boneListFirst/boneListCount into
//    ModelBase::boneList), which names skin bones. A skin bone's offset
//    matrix takes model space to the bone frame's space at bind time, so a
//    skinned position is sum(w_i * p x offset_i x world(frame_i)). Bone
//    index -1 ends a position's weight list. The bone-use table is the
//    reverse map: for each skin bone, its entries are pairs (frame index,
//    slot in that frame's bone list) naming the frames that weight by it.
//  - Vertex colours: each colour word is a packed 0xAARRGGBB value (blue in
//    the lowest byte); the first word of a pair is the diffuse colour, the
//    second the specular colour.
//  - Texture layers: material layer list 0 holds the diffuse textures, 1 the
//    specular maps and 2 the normal maps; a layer's first word is a texture
//    index into ModelBase::textures (-1 or out of range: none) and its
//    second the blend mode (0 modulate, 1 add, 2 alpha blend).
//  - Key sets: a key kind (ModelKeyKind) says how keys interpolate: kinds 0
//    and 7 are quaternions (x, y, z, w) blended by spherical interpolation,
//    kind 1 a three-value vector and kind 5 one value, both blended
//    linearly; other kinds carry no values. The data kind (ModelKeyTarget)
//    says what the keys drive in the target frame. Key times are in the
//    animation's time units, ascending; before the first key the first key
//    holds, after the last the last key holds.
//  - Animation: an animation drives one frame (targetFrame) with its key
//    sets keySetFirst..keySetFirst + keySetCount - 1; the driven components
//    replace the bind pose's. Its float is the animation's length in time
//    units and its ints the rotation order for Euler rotation keys and the
//    key-set count.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/kit_types.h"

enum class ModelRotationOrder : int { kXyz = 0, kXzy = 1, kYxz = 2, kYzx = 3, kZxy = 4, kZyx = 5 };

enum class ModelKeyKind : int { kQuaternion = 0, kVector = 1, kLinear = 5, kQuaternionAlt = 7 };

enum class ModelKeyTarget : int {
  kRotation = 0,  // Euler angles (vector keys) or a quaternion
  kRotationX = 1,
  kRotationY = 2,
  kRotationZ = 3,
  kScale = 5,
  kScaleX = 6,
  kScaleY = 7,
  kScaleZ = 8,
  kTranslation = 10,
  kTranslationX = 11,
  kTranslationY = 12,
  kTranslationZ = 13,
  kShape = 18,  // the key set's targetWord names the shape; one weight per key
};

// The number of values a key of the given kind carries.
int ModelKeyValueCount(int keyKind);

// Vertex-format bits of a frame (low 16 bits of the stored format).
inline constexpr uint32_t kFrameNormalMask = 0x3;  // 0 none, 1 s8, 2 s16, 3 float
inline constexpr uint32_t kFramePositionsQuantised = 0x4;
inline constexpr uint32_t kFrameNoWeights = 0x8;
inline constexpr uint32_t kFrameWeightIndexU16 = 0x10;
inline constexpr uint32_t kFrameWeightValueU16 = 0x20;

// Vertex bits of a mesh.
inline constexpr uint32_t kMeshPositionIndexMask = 0x3;  // 0 none, 1 u8, 2 u16, 3 u32
inline constexpr uint32_t kMeshNormalIndexShift = 2;
inline constexpr uint32_t kMeshUvU16 = 0x10;
inline constexpr uint32_t kMeshSharedColour = 0x20;
inline constexpr uint32_t kMeshToonEdge = 0x40;

// Key-set flags.
inline constexpr uint32_t kKeySingle = 0x0001;
inline constexpr uint32_t kKeyCountU8 = 0x0002;
inline constexpr uint32_t kKeyCountU16 = 0x0004;
inline constexpr uint32_t kKeyUniform = 0x0008;
inline constexpr uint32_t kKeyStartU16 = 0x0010;
inline constexpr uint32_t kKeyStartZero = 0x0020;
inline constexpr uint32_t kKeyStepU16 = 0x0040;
inline constexpr uint32_t kKeyTimesQuantised = 0x0080;
inline constexpr uint32_t kKeyValuesQuantised = 0x0100;
inline constexpr uint32_t kKeyValuesSignedAngle = 0x0200;
inline constexpr uint32_t kKeyValuesAngle = 0x0400;

struct SkinWeight {
  int32_t bone = -1;  // slot in the frame's bone list; -1 ends the list
  float weight = 0.0f;
};

struct ModelFrame {
  std::string name;  // code page 932 bytes
  int parent = -1;
  int firstChild = -1;
  int lastChild = -1;
  int previousSibling = -1;
  int nextSibling = -1;
  Vector3 translation{0.0f, 0.0f, 0.0f};
  Vector3 scale{1.0f, 1.0f, 1.0f};
  Vector3 rotation{0.0f, 0.0f, 0.0f};  // radians
  int rotationOrder = 0;
  std::array<float, 4> quaternion{0.0f, 0.0f, 0.0f, 1.0f};  // x, y, z, w
  uint32_t flags = 0;
  bool marked = false;  // flag bit 1
  int firstMesh = -1;
  int meshCount = 0;
  int skinBone = -1;
  int boneListFirst = 0;  // into ModelBase::boneList
  int boneListCount = 0;
  int light = -1;
  uint32_t vertexFormat = 0;  // kFrame* bits
  int maxWeights = 0;         // weight slots per position
  float vertexFloat = 0.0f;
  bool computeNormals = false;
  int positionFirst = 0;  // into ModelBase::positions (and weights * maxWeights)
  int positionCount = 0;
  int weightFirst = 0;  // into ModelBase::weights; maxWeights slots per position
  int normalFirst = 0;  // into ModelBase::normals
  int normalCount = 0;
  int shapeCount = 0;  // shape frames of this frame, or 0
  int firstShapeFrame = -1;
  int64_t rawAOffset = -1;  // into ModelBase::rawA, or -1
  int64_t rawBOffset = -1;
  std::array<uint32_t, 8> words{};      // kept as stored (words 4, 6, 7, 8, 10..13)
  std::array<uint32_t, 4> moreWords{};  // kept as stored (words 34..37)
  Matrix4 localMatrix{};                // bind pose, filled by ComputeBindPose
  Matrix4 worldMatrix{};
};

struct MeshVertex {
  uint32_t position = 0;  // into the mesh frame's positions
  uint32_t normal = 0;    // into the mesh frame's normals
  uint32_t diffuse = 0;   // 0xAARRGGBB
  uint32_t specular = 0;
  uint8_t toonEdge = 0;
};

struct MeshFace {
  uint16_t list = 0;                 // position of the triangle list among its mesh's lists
  uint16_t type = 0;                 // the list's type
  std::array<uint32_t, 3> vertex{};  // mesh vertices
};

struct ModelMesh {
  int frame = -1;
  int material = -1;
  uint32_t vertexFlags = 0;  // kMesh* bits
  int vertexFirst = 0;       // into ModelBase::meshVertices
  int vertexCount = 0;
  int uvSets = 0;
  int uvComponents = 0;  // floats kept per set (at least 2 when there are sets)
  int uvFirst = 0;       // into ModelBase::uvs: vertexCount * uvSets * uvComponents floats
  int faceFirst = 0;     // into ModelBase::faces
  int faceCount = 0;     // faces built from its triangle lists
  int faceCapacity = 0;  // the face count the mesh declares
  int firstList = -1;    // into ModelBase::triangleLists
  int listCount = 0;
  std::array<uint32_t, 6> words{};  // kept as stored (words 5, 7..10, 12)
  std::array<uint8_t, 4> bytes{};   // kept: word 11 bytes 0-1, word 14 bytes 0-1
};

struct TriangleList {
  int mesh = -1;
  int type = 0;                 // 0 plain, 1 up to 4 bones, 2 up to 8 bones, 3 free bones
  uint8_t widths = 0;           // as stored: bits 0-1 vertex index, bits 2-3 triangle index
  std::vector<uint16_t> bones;  // types 1 and 2
  uint16_t maxBones = 0;        // type 3
  int vertexFirst = 0;          // into ModelBase::listVertices (mesh vertex indices)
  int vertexCount = 0;
  int indexFirst = 0;  // into ModelBase::listIndices (positions in the list's vertices)
  int indexCount = 0;
};

struct MaterialLayer {
  int32_t texture = -1;
  int32_t blend = 0;
};

struct ToonSettings {
  int type = 0;
  std::array<int32_t, 4> ints{-1, -1, 2, 1};
  float value = 0.0f;
  ColorF colour{0.0f, 0.0f, 0.0f, 1.0f};
  float value2 = 0.0f;
};

// Toon and sphere-map shading of a material (PMD models fill it; other
// formats leave it plain, drawn with the lit colour alone).
enum class ToonRamp : uint8_t {
  kNone,     // plain lighting: the colour fades with the light's angle
  kBuiltIn,  // the kit's own ramp, white to a light grey
  kTexture,  // toonTexture's picture
};
enum class SphereBlend : uint8_t { kNone, kMultiply, kAdd };

struct MaterialShading {
  ToonRamp toon = ToonRamp::kNone;
  int toonTexture = -1;  // kTexture: a texture whose picture was loaded
  SphereBlend sphere = SphereBlend::kNone;
  int sphereTexture = -1;  // with a sphere blend: a texture whose picture was loaded
};

struct ModelMaterial {
  std::string name;
  ColorF diffuse{1.0f, 1.0f, 1.0f, 1.0f};
  ColorF ambient{0.0f, 0.0f, 0.0f, 1.0f};
  ColorF specular{0.0f, 0.0f, 0.0f, 1.0f};
  ColorF emissive{0.0f, 0.0f, 0.0f, 1.0f};
  float power = 0.0f;
  std::array<std::vector<MaterialLayer>, 3> layers;  // at most 8 each
  std::array<uint32_t, 5> words{};                   // kept as stored
  bool hasToon = false;                              // the file carried toon settings
  ToonSettings toon;
  MaterialShading shading;
};

struct ModelTexture {
  std::string name;
  std::string colourFile;  // as stored (code page 932), "" for none
  std::string alphaFile;
  std::string colourPath;  // colourFile under the model's directory
  std::string alphaPath;
  int32_t loaderInt = 0;
  float loaderFloat = 0.0f;
  int32_t addressU = 0;
  int32_t addressV = 0;
  int32_t filter = 0;
  uint32_t flags = 0;
  // The decoded picture (RGBA8, top row first) when the kit's texture loader
  // read it at load time; empty otherwise.
  int pixelWidth = 0;
  int pixelHeight = 0;
  std::vector<uint8_t> pixels;
};

struct ModelLight {
  std::string name;
  std::array<int32_t, 15> ints{};
  std::array<float, 7> floats{};
};

struct SkinBone {
  int frame = -1;    // the bone's frame (kept as stored)
  Matrix4 offset{};  // model space to bone space at bind time
  int useFirst = 0;  // into ModelBase::boneUse
  int useCount = 0;
  uint32_t word = 0;  // kept as stored
};

struct BoneUse {
  int32_t frame = 0;
  int32_t slot = 0;
};

struct ShapeVertex {
  uint32_t vertex = 0;  // mesh vertex
  Vector3 position{0.0f, 0.0f, 0.0f};
  Vector3 normal{0.0f, 0.0f, 0.0f};
};

struct ShapeMesh {
  int mesh = -1;
  int vertexFirst = 0;  // into ModelBase::shapeVertices
  int vertexCount = 0;
};

struct ShapeFrame {
  std::string name;
  int frame = -1;
  int meshCount = 0;
  int firstMesh = -1;  // into ModelBase::shapeMeshes
};

struct RigidBody {
  std::string name;
  int frame = -1;
  std::array<int32_t, 3> ints1{};
  std::array<float, 3> floats1{};
  std::array<int32_t, 6> ints2{};
  std::array<float, 5> floats2{};
  std::array<int32_t, 2> ints3{};
};

struct PhysicsJoint {
  std::string name;
  int bodyA = -1;
  int bodyB = -1;
  std::array<uint32_t, 24> words{};
};

// An inverse kinematics chain: after the motion is applied, its links turn
// so that the effector frame reaches the goal frame's position.
struct IkChain {
  int goal = -1;      // the frame whose position the chain reaches for
  int effector = -1;  // the frame brought onto it
  int iterations = 0;
  float limit = 0.0f;          // the control weight as stored (see SolveModelIk)
  std::vector<int> links;      // frames, from the effector's parent outward
  std::vector<uint8_t> knees;  // per link: 1 when it turns only about its x axis
};

struct KeySet {
  int kind = 0;        // ModelKeyKind
  int target = 0;      // ModelKeyTarget (the stored data kind)
  int targetWord = 0;  // the u16 of data kind 18, else 0
  uint32_t flags = 0;  // the stored encoding
  int keyCount = 0;
  int timeFirst = 0;   // into ModelBase::keyTimes (keyCount times)
  int valueFirst = 0;  // into ModelBase::keyValues (keyCount * values per key)
};

struct ModelAnimation {
  int set = -1;
  int targetFrame = -1;
  float length = 0.0f;
  int32_t rotationOrder = 0;
  int32_t keySetCount = 0;
  int keySetFirst = -1;
};

struct AnimationSet {
  std::string name;
  int number = 0;  // the number by which an animation is attached
  float length = 0.0f;
  int32_t value = 0;
  int firstAnimation = -1;
  uint8_t flags = 0;  // bits 0 and 1
};

struct ModelBase {
  std::string fileName;                   // without extension
  std::string path;                       // as the caller passed it
  std::string directory;                  // ends with a separator, or ""
  std::array<uint32_t, 3> headerWords{};  // kept as stored (words 2, 41, 42)

  std::vector<uint8_t> rawA;
  std::vector<uint8_t> rawB;
  std::vector<int> boneList;  // skin-bone indices, addressed by frames
  std::vector<BoneUse> boneUse;

  std::vector<ModelFrame> frames;
  int topLevelCount = 0;
  int firstTopLevel = -1;
  int lastTopLevel = -1;
  std::vector<Vector3> positions;
  std::vector<SkinWeight> weights;
  std::vector<Vector3> normals;

  std::vector<ModelMesh> meshes;
  std::vector<MeshVertex> meshVertices;
  std::vector<float> uvs;
  std::vector<MeshFace> faces;
  std::vector<TriangleList> triangleLists;
  std::vector<uint32_t> listVertices;
  std::vector<uint32_t> listIndices;

  std::vector<ModelMaterial> materials;
  std::vector<ModelTexture> textures;
  std::vector<ModelLight> lights;
  std::vector<SkinBone> skinBones;

  bool hasShapes = false;
  std::array<uint32_t, 5> shapeWords{};  // kept as stored (block words 10, 12..15)
  std::vector<ShapeFrame> shapeFrames;
  std::vector<ShapeMesh> shapeMeshes;
  std::vector<ShapeVertex> shapeVertices;

  bool hasPhysics = false;
  float gravity = 0.0f;
  std::vector<RigidBody> rigidBodies;
  std::vector<PhysicsJoint> joints;

  std::vector<IkChain> ikChains;  // solved in this order

  std::vector<KeySet> keySets;
  std::vector<float> keyTimes;
  std::vector<float> keyValues;
  std::vector<ModelAnimation> animations;
  std::vector<AnimationSet> animationSets;
  // animationLookup[set * frames.size() + frame]: the animation of that frame
  // in that set, or -1.
  std::vector<int> animationLookup;
};

// Fills every frame's localMatrix and worldMatrix from its transform and
// parent. false when the parent links form a cycle or leave the array.
bool ComputeBindPose(ModelBase* model);
Matrix4 FrameLocalMatrix(const ModelFrame& frame);

// The animation of a frame in an animation set, or -1.
int FindFrameAnimation(const ModelBase& model, int set, int frame);

// Joins a stored texture path to the model's directory ("" stays "").
// Backslash separators become "/" (code page 932 aware).
std::string ModelRelativePath(const std::string& directory, const std::string& stored);
// True when a stored path stays inside the model's directory: not absolute
// (no leading separator, no drive letter) and no ".." component.
bool IsContainedRelativePath(const std::string& stored);
// Resolves a stored texture path against the model's directory ("" stays
// ""): "." and ".." components are folded away and separators become "/"
// (code page 932 aware). False when the path is absolute or a ".." climbs
// above the directory the model's path is relative to (the data
// directory); a model directory that is itself absolute admits no "..".
bool ResolveModelPath(const std::string& directory, const std::string& stored, std::string* path);

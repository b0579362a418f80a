// PMD files through our writer and back: the records, and the ModelBase the
// reader builds from them (frames, skinning, meshes, materials, textures).
#include "kitformats/pmd_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "kitformats/pmd_writer.h"
#include "pmd_fixture.h"

namespace {

using pmdtest::SmallModel;

// Uses EXPECT_FLOAT_EQ on each component, i.e. equality within 4 ULPs rather than a fixed
// tolerance.
void ExpectVec(Vector3 a, Vector3 b) {
  EXPECT_FLOAT_EQ(a.x, b.x);
  EXPECT_FLOAT_EQ(a.y, b.y);
  EXPECT_FLOAT_EQ(a.z, b.z);
}

// The fixture goes through PmdWriteFile and then PmdParse. Each field checked is one the fixture
// sets away from its default.
TEST(PmdFormat, RecordsSurviveTheWriterAndParser) {
  const PmdFile in = SmallModel();
  const std::vector<uint8_t> bytes = PmdWriteFile(in);
  PmdFile out;
  const PmdResult r = PmdParse(bytes.data(), bytes.size(), &out);
  ASSERT_EQ(r.status, PmdStatus::kOk) << r.message;
  EXPECT_EQ(out.name, "tester");
  EXPECT_EQ(out.comment, "fixture model");
  ASSERT_EQ(out.vertices.size(), in.vertices.size());
  for (size_t i = 0; i < in.vertices.size(); ++i) {
    ExpectVec(out.vertices[i].position, in.vertices[i].position);
    EXPECT_FLOAT_EQ(out.vertices[i].u, in.vertices[i].u);
    EXPECT_FLOAT_EQ(out.vertices[i].v, in.vertices[i].v);
    EXPECT_EQ(out.vertices[i].bones, in.vertices[i].bones);
    EXPECT_EQ(out.vertices[i].weight, in.vertices[i].weight);
    EXPECT_EQ(out.vertices[i].noEdge, in.vertices[i].noEdge);
  }
  EXPECT_EQ(out.indices, in.indices);
  ASSERT_EQ(out.materials.size(), 2u);
  EXPECT_FLOAT_EQ(out.materials[0].diffuse.a, 0.8f);
  EXPECT_FLOAT_EQ(out.materials[0].power, 5.0f);
  ExpectVec(out.materials[0].ambient, in.materials[0].ambient);
  EXPECT_EQ(out.materials[0].toon, 2);
  EXPECT_EQ(out.materials[0].edge, 1);
  EXPECT_EQ(out.materials[0].texture, "tex\\skin.bmp*env.sph");
  EXPECT_EQ(out.materials[1].indexCount, 6u);
  ASSERT_EQ(out.bones.size(), 3u);
  EXPECT_EQ(out.bones[0].name, pmdtest::kCentre);
  EXPECT_EQ(out.bones[2].name, pmdtest::kLongBone);  // 20 bytes, no terminator
  EXPECT_EQ(out.bones[0].parent, kPmdNoBone);
  EXPECT_EQ(out.bones[2].parent, 1);
  EXPECT_EQ(out.bones[1].tail, 2);
  EXPECT_EQ(out.bones[2].type, 2);
  ASSERT_EQ(out.ikChains.size(), 1u);
  // The IK links keep their file order.
  EXPECT_EQ(out.ikChains[0].links, (std::vector<uint16_t>{1, 0}));
  EXPECT_EQ(out.ikChains[0].iterations, 15);
  ASSERT_EQ(out.morphs.size(), 2u);
  EXPECT_EQ(out.morphs[1].name, "smile");
  EXPECT_EQ(out.morphs[0].vertices[1].index, 5u);
  EXPECT_EQ(out.morphList, (std::vector<uint16_t>{1}));
  ASSERT_EQ(out.boneGroups.size(), 1u);
  EXPECT_EQ(out.boneGroups[0].englishName, "Body");
  ASSERT_EQ(out.boneList.size(), 2u);
  EXPECT_EQ(out.boneList[1].bone, 2);
  EXPECT_TRUE(out.hasEnglish);
  EXPECT_EQ(out.bones[0].englishName, "center");
  EXPECT_EQ(out.morphs[1].englishName, "smile");
  EXPECT_EQ(out.toonNames[2], "mytoon.bmp");
  EXPECT_EQ(out.toonNames[9], "toon10.bmp");
  ASSERT_TRUE(out.hasPhysics);
  ASSERT_EQ(out.bodies.size(), 2u);
  EXPECT_EQ(out.bodies[1].bone, kPmdNoBone);
  ExpectVec(out.bodies[0].size, Vector3{1, 2, 3});
  ASSERT_EQ(out.joints.size(), 1u);
  EXPECT_EQ(out.joints[0].bodyB, 1u);
  ExpectVec(out.joints[0].values[2], Vector3{-1, -1, -1});
  // The same bytes again from the parsed records.
  EXPECT_EQ(PmdWriteFile(out), bytes);
}

// Optional sections are dropped from the end one at a time: physics, then toon names, then
// English. Each file therefore ends just before an optional section, and the sections before it
// must still be read.
TEST(PmdFormat, FilesEndingBeforeEachOptionalSectionParse) {
  PmdFile f = SmallModel();
  f.hasPhysics = false;
  PmdFile out;
  std::vector<uint8_t> bytes = PmdWriteFile(f);
  ASSERT_EQ(PmdParse(bytes.data(), bytes.size(), &out).status, PmdStatus::kOk);
  EXPECT_TRUE(out.hasToonNames);
  EXPECT_FALSE(out.hasPhysics);
  f.hasToonNames = false;
  bytes = PmdWriteFile(f);
  ASSERT_EQ(PmdParse(bytes.data(), bytes.size(), &out).status, PmdStatus::kOk);
  EXPECT_TRUE(out.hasEnglish);
  EXPECT_FALSE(out.hasToonNames);
  EXPECT_EQ(out.toonNames[2], "toon03.bmp");  // the stock name
  f.hasEnglish = false;
  bytes = PmdWriteFile(f);
  ASSERT_EQ(PmdParse(bytes.data(), bytes.size(), &out).status, PmdStatus::kOk);
  EXPECT_FALSE(out.hasEnglish);
  // Without the English section, the English names stay empty.
  EXPECT_EQ(out.bones[0].englishName, "");
}

// paths records each texture the reader hands over, as path#flag in call order. refuse and
// undecoded are matched against the full path.
struct LoaderLog {
  std::vector<std::string> paths;
  std::set<std::string> refuse;     // paths the loader fails (missing files)
  std::set<std::string> undecoded;  // paths read but left without a picture
};

// Records each texture handed to the loader; a texture it accepts gets a
// 1 x 1 picture unless it is to stay undecoded.
bool RecordTexture(void* context, ModelTexture& texture, int flag) {
  auto* log = static_cast<LoaderLog*>(context);
  // The path is recorded before the refusal check, so refused and undecoded pictures still appear
  // in the order they were tried.
  log->paths.push_back(texture.colourPath + "#" + std::to_string(flag));
  // Returning false reports a failed load. As the tests below show, the reader then tries the next
  // toon name, fails the model for a colour texture, or drops the sphere map.
  if (log->refuse.count(texture.colourPath) > 0) return false;
  // An undecoded texture returns true but gets no pixels, and the toon choice passes over it as if
  // it were missing.
  if (log->undecoded.count(texture.colourPath) == 0) {
    texture.pixelWidth = 1;
    texture.pixelHeight = 1;
    texture.pixels = {255, 255, 255, 255};
  }
  return true;
}

// Flag 7 is passed through to the loader, which the #7 suffix in every logged path shows. The
// directory ends in a slash, and texture paths are the directory plus the name, with backslashes
// turned into slashes.
ModelReadRequest Request(const std::vector<uint8_t>& bytes, LoaderLog* log) {
  ModelReadRequest r;
  r.image = bytes.data();
  r.size = bytes.size();
  r.path = "Model/Tester/md.pmd";
  r.fileName = "md";
  r.directory = "Model/Tester/";
  r.textureFlag = 7;
  r.loadTexture = RecordTexture;
  r.textureContext = log;
  return r;
}

// Model-space position of mesh vertex k of a mesh under the bind pose, by
// the skinning rule: sum of w * p x offset x world(bone frame).
Vector3 SkinnedBindPosition(const ModelBase& m, const ModelMesh& mesh, int k) {
  const ModelFrame& frame = m.frames[mesh.frame];
  const uint32_t p = m.meshVertices[mesh.vertexFirst + k].position;
  const Vector3 pos = m.positions[frame.positionFirst + p];
  float out[3] = {0, 0, 0};
  for (int s = 0; s < frame.maxWeights; ++s) {
    const SkinWeight& w = m.weights[frame.weightFirst + p * frame.maxWeights + s];
    // A negative bone marks the first unused slot, and the slots after it are not read.
    if (w.bone < 0) break;
    const SkinBone& bone = m.skinBones[m.boneList[frame.boneListFirst + w.bone]];
    const Matrix4& off = bone.offset;
    const Matrix4& world = m.frames[bone.frame].worldMatrix;
    float a[3];
    // Computes a = pos × offset, using the offset's translation row m[3].
    for (int c = 0; c < 3; ++c) a[c] = pos.x * off.m[0][c] + pos.y * off.m[1][c] + pos.z * off.m[2][c] + off.m[3][c];
    for (int c = 0; c < 3; ++c) {
      out[c] += w.weight * (a[0] * world.m[0][c] + a[1] * world.m[1][c] + a[2] * world.m[2][c] + world.m[3][c]);
    }
  }
  return Vector3{out[0], out[1], out[2]};
}

TEST(PmdReader, BonesBecomeFramesWithBindPoses) {
  const std::vector<uint8_t> bytes = PmdWriteFile(SmallModel());
  LoaderLog log;
  ModelBase m;
  const PmdResult r = PmdReader(Request(bytes, &log), &m);
  ASSERT_EQ(r.status, PmdStatus::kOk) << r.message;
  EXPECT_EQ(m.fileName, "md");
  EXPECT_EQ(m.directory, "Model/Tester/");
  // The frames are the three bones plus the geometry frame, which is named after the model.
  ASSERT_EQ(m.frames.size(), 4u);  // three bones and the geometry frame
  EXPECT_EQ(m.frames[0].name, pmdtest::kCentre);
  EXPECT_EQ(m.frames[2].name, pmdtest::kLongBone);
  EXPECT_EQ(m.frames[3].name, "tester");
  EXPECT_EQ(m.frames[0].parent, -1);
  EXPECT_EQ(m.frames[1].parent, 0);
  EXPECT_EQ(m.frames[2].parent, 1);
  EXPECT_EQ(m.frames[3].parent, -1);
  EXPECT_EQ(m.frames[0].firstChild, 1);
  // The top-level frames are the centre bone and the geometry frame, the two frames with parent
  // -1.
  EXPECT_EQ(m.topLevelCount, 2);
  ExpectVec(m.frames[2].translation, Vector3{0.0f, 1.5f, 0.25f});  // position minus the parent's
  // World bind matrices put each bone at its model-space position.
  const Vector3 expected[3] = {{0.0f, 0.5f, 0.0f}, {0.5f, 1.0f, 0.0f}, {0.5f, 2.5f, 0.25f}};
  for (int i = 0; i < 3; ++i) {
    ExpectVec(
        Vector3{m.frames[i].worldMatrix.m[3][0], m.frames[i].worldMatrix.m[3][1], m.frames[i].worldMatrix.m[3][2]},
        expected[i]);
  }
  ASSERT_EQ(m.skinBones.size(), 3u);
  EXPECT_EQ(m.skinBones[2].frame, 2);
  // This is the inverse bind translation, since bone 2 sits at y 2.5.
  EXPECT_FLOAT_EQ(m.skinBones[2].offset.m[3][1], -2.5f);
  // The geometry frame's bone list holds all three bones. boneUse[1] says bone 1 is used by frame
  // 3, in slot 1 of that list.
  EXPECT_EQ(m.frames[3].boneListCount, 3);
  EXPECT_EQ(m.boneUse[1].frame, 3);
  EXPECT_EQ(m.boneUse[1].slot, 1);
  EXPECT_FALSE(m.hasPhysics);  // rigid bodies are never simulated
  EXPECT_TRUE(m.rigidBodies.empty());
}

TEST(PmdReader, MaterialsBecomeSkinnedMeshes) {
  const PmdFile file = SmallModel();
  const std::vector<uint8_t> bytes = PmdWriteFile(file);
  LoaderLog log;
  ModelBase m;
  ASSERT_EQ(PmdReader(Request(bytes, &log), &m).status, PmdStatus::kOk);
  ASSERT_EQ(m.meshes.size(), 2u);
  const ModelMesh& skin = m.meshes[0];
  const ModelMesh& cloth = m.meshes[1];
  EXPECT_EQ(skin.material, 0);
  EXPECT_EQ(cloth.material, 1);
  // Both meshes hang on the geometry frame, frame 3.
  EXPECT_EQ(skin.frame, 3);
  EXPECT_EQ(skin.vertexCount, 3);
  EXPECT_EQ(cloth.vertexCount, 4);  // vertex 2 is copied into both meshes
  EXPECT_EQ(skin.faceCount, 1);
  EXPECT_EQ(cloth.faceCount, 2);
  EXPECT_EQ(m.frames[3].maxWeights, 2);
  // The cloth holds vertices 2 and 5, whose noEdge is 0, so the mesh gets the toon edge flag.
  EXPECT_NE(cloth.vertexFlags & kMeshToonEdge, 0u);
  // Faces in the cloth mesh name the file's vertices 2, 3, 4 and 3, 5, 4.
  const uint16_t fileIndex[2][3] = {{2, 3, 4}, {3, 5, 4}};
  const ModelFrame& g = m.frames[3];
  for (int f = 0; f < 2; ++f) {
    for (int k = 0; k < 3; ++k) {
      const uint32_t local = m.faces[cloth.faceFirst + f].vertex[k];
      const PmdVertex& want = file.vertices[fileIndex[f][k]];
      const MeshVertex& mv = m.meshVertices[cloth.vertexFirst + local];
      ExpectVec(m.positions[g.positionFirst + mv.position], want.position);
      ExpectVec(m.normals[g.normalFirst + mv.normal], want.normal);
      EXPECT_FLOAT_EQ(m.uvs[cloth.uvFirst + 2 * local], want.u);
      EXPECT_FLOAT_EQ(m.uvs[cloth.uvFirst + 2 * local + 1], want.v);
      // The file's noEdge is inverted into toonEdge.
      EXPECT_EQ(mv.toonEdge, want.noEdge ? 0 : 1);
    }
  }
  // Weights: vertex 1 (bones 0 and 1, 60 %) is skin vertex 1; vertex 2
  // (bones 1 and 2, 0 %) weighs only bone 2; vertex 5 has one bone twice.
  auto weightsOf = [&](const ModelMesh& mesh, int k) {
    const uint32_t p = m.meshVertices[mesh.vertexFirst + k].position;
    return std::vector<SkinWeight>{m.weights[g.weightFirst + 2 * p], m.weights[g.weightFirst + 2 * p + 1]};
  };
  // The skin mesh takes file vertices 0, 1, 2 in order. Vertex 1's weight of 60 gives 0.6 to bone
  // 0 and the remaining 0.4 to bone 1.
  std::vector<SkinWeight> w = weightsOf(skin, 1);
  EXPECT_EQ(w[0].bone, 0);
  EXPECT_FLOAT_EQ(w[0].weight, 0.6f);
  EXPECT_EQ(w[1].bone, 1);
  EXPECT_FLOAT_EQ(w[1].weight, 0.4f);
  // Vertex 2 has weight 0, so all of it goes to its second bone, bone 2, and the second slot is
  // unused.
  w = weightsOf(skin, 2);
  EXPECT_EQ(w[0].bone, 2);
  EXPECT_FLOAT_EQ(w[0].weight, 1.0f);
  EXPECT_EQ(w[1].bone, -1);
  // The bind pose leaves every vertex where the file put it.
  for (const ModelMesh* mesh : {&skin, &cloth}) {
    // Each mesh vertex, skinned at bind pose, must land within 1e-5 of its stored position.
    for (int k = 0; k < mesh->vertexCount; ++k) {
      const uint32_t p = m.meshVertices[mesh->vertexFirst + k].position;
      const Vector3 at = SkinnedBindPosition(m, *mesh, k);
      const Vector3 want = m.positions[g.positionFirst + p];
      EXPECT_NEAR(at.x, want.x, 1e-5f);
      EXPECT_NEAR(at.y, want.y, 1e-5f);
      EXPECT_NEAR(at.z, want.z, 1e-5f);
    }
  }
}

TEST(PmdReader, MaterialsKeepColoursToonAndTextures) {
  const std::vector<uint8_t> bytes = PmdWriteFile(SmallModel());
  LoaderLog log;
  ModelBase m;
  ASSERT_EQ(PmdReader(Request(bytes, &log), &m).status, PmdStatus::kOk);
  ASSERT_EQ(m.materials.size(), 2u);
  const ModelMaterial& skin = m.materials[0];
  EXPECT_FLOAT_EQ(skin.diffuse.g, 0.5f);
  EXPECT_FLOAT_EQ(skin.diffuse.a, 0.8f);
  EXPECT_FLOAT_EQ(skin.specular.b, 0.3f);
  EXPECT_FLOAT_EQ(skin.ambient.r, 0.4f);
  EXPECT_FLOAT_EQ(skin.power, 5.0f);
  // Emissive stays zero.
  EXPECT_FLOAT_EQ(skin.emissive.r, 0.0f);
  // Each texture is loaded once, with the request's flag: the skin's colour
  // texture, its toon picture and sphere map, then the cloth's colour
  // texture (toon 255 names no picture).
  EXPECT_EQ(log.paths, (std::vector<std::string>{"Model/Tester/tex/skin.bmp#7", "Model/Tester/mytoon.bmp#7",
                                                 "Model/Tester/env.sph#7", "Model/Tester/cloth.png#7"}));
  // The colour texture is the one texture in layer 0. The sphere map goes to the shading, not to a
  // layer.
  ASSERT_EQ(skin.layers[0].size(), 1u);
  const ModelTexture& colour = m.textures[skin.layers[0][0].texture];
  EXPECT_EQ(colour.colourFile, "tex\\skin.bmp");  // the sphere map apart
  EXPECT_EQ(colour.colourPath, "Model/Tester/tex/skin.bmp");
  ASSERT_TRUE(skin.hasToon);
  // Toon type 1, with ints[0] holding the index of the toon picture's texture.
  EXPECT_EQ(skin.toon.type, 1);
  ASSERT_GE(skin.toon.ints[0], 0);
  EXPECT_EQ(m.textures[skin.toon.ints[0]].colourPath, "Model/Tester/mytoon.bmp");
  EXPECT_FLOAT_EQ(skin.toon.value, 1.0f);  // outlined
  EXPECT_EQ(skin.shading.toon, ToonRamp::kTexture);
  EXPECT_EQ(skin.shading.toonTexture, skin.toon.ints[0]);
  // The .sph sphere map multiplies.
  EXPECT_EQ(skin.shading.sphere, SphereBlend::kMultiply);
  ASSERT_GE(skin.shading.sphereTexture, 0);
  EXPECT_EQ(m.textures[skin.shading.sphereTexture].colourPath, "Model/Tester/env.sph");
  const ModelMaterial& cloth = m.materials[1];
  EXPECT_EQ(m.textures[cloth.layers[0][0].texture].colourFile, "cloth.png");
  // Toon 255 gives no toon picture (-1), and edge 0 gives value 0.
  EXPECT_EQ(cloth.toon.ints[0], -1);
  EXPECT_FLOAT_EQ(cloth.toon.value, 0.0f);
  EXPECT_EQ(cloth.shading.toon, ToonRamp::kNone);
  EXPECT_EQ(cloth.shading.sphere, SphereBlend::kNone);
  // The four textures are the skin colour, mytoon, env.sph and cloth.
  EXPECT_EQ(m.textures.size(), 4u);
}

// The smile morph's entries index the base morph's entries, not the file's vertices. Base entries
// 0, 1 and 2 are vertices 3, 5 and 2.
TEST(PmdReader, MorphsBecomeShapesOfEveryCopyOfTheirVertices) {
  PmdFile f = SmallModel();
  f.morphs[0].vertices.push_back(PmdMorphVertex{2, Vector3{1, 1, 0}});  // base entry 2: vertex 2
  // Vertex 2 sits in both meshes; its second entry wins. Entry 1 is vertex 5.
  f.morphs[1].vertices = {{2, {9, 9, 9}}, {1, {0.0f, 0.1f, 0.0f}}, {2, {0.5f, 0.0f, 0.0f}}};
  PmdMorph wink;
  wink.name = "wink";
  wink.type = 2;
  f.morphs.push_back(wink);  // no vertices
  const std::vector<uint8_t> bytes = PmdWriteFile(f);
  LoaderLog log;
  ModelBase m;
  ASSERT_EQ(PmdReader(Request(bytes, &log), &m).status, PmdStatus::kOk);
  ASSERT_TRUE(m.hasShapes);
  // There are two shape frames, smile and wink; the base morph becomes no shape.
  ASSERT_EQ(m.shapeFrames.size(), 2u);
  EXPECT_EQ(m.frames[3].shapeCount, 2);
  EXPECT_EQ(m.frames[3].firstShapeFrame, 0);
  const ShapeFrame& smile = m.shapeFrames[0];
  EXPECT_EQ(smile.name, "smile");
  EXPECT_EQ(smile.frame, 3);
  // Vertex 2 is in both meshes, so smile touches two meshes. Wink, with no vertices, touches none.
  ASSERT_EQ(smile.meshCount, 2);
  EXPECT_EQ(m.shapeFrames[1].meshCount, 0);
  // Each shape vertex moves the mesh vertex that copies the file vertex.
  const ModelFrame& g = m.frames[3];
  int seen = 0;
  for (int i = 0; i < smile.meshCount; ++i) {
    const ShapeMesh& sm = m.shapeMeshes[smile.firstMesh + i];
    const ModelMesh& mesh = m.meshes[sm.mesh];
    for (int k = 0; k < sm.vertexCount; ++k) {
      const ShapeVertex& sv = m.shapeVertices[sm.vertexFirst + k];
      // sv.vertex is mesh-local and must stay below that mesh's vertex count.
      ASSERT_LT(sv.vertex, static_cast<uint32_t>(mesh.vertexCount));
      const Vector3 at = m.positions[g.positionFirst + m.meshVertices[mesh.vertexFirst + sv.vertex].position];
      // Vertex 2 is the only vertex at (1, 1), so every other shape vertex must be vertex 5 at (0,
      // 3).
      if (at.x == 1.0f && at.y == 1.0f) {
        // The later entry for vertex 2 replaces the (9, 9, 9) one.
        ExpectVec(sv.position, Vector3{0.5f, 0.0f, 0.0f});  // vertex 2
      } else {
        ExpectVec(at, Vector3{0, 3, 0});  // vertex 5
        ExpectVec(sv.position, Vector3{0.0f, 0.1f, 0.0f});
      }
      ++seen;
    }
  }
  EXPECT_EQ(seen, 3);  // vertex 2 in both meshes, vertex 5 in the cloth
}

TEST(PmdReader, AColourTextureNamedLikeAToonTextureIsStillLoaded) {
  PmdFile f = SmallModel();
  f.materials[1].texture = "mytoon.bmp";  // material 0's toon texture
  const std::vector<uint8_t> bytes = PmdWriteFile(f);
  LoaderLog log;
  ModelBase m;
  ASSERT_EQ(PmdReader(Request(bytes, &log), &m).status, PmdStatus::kOk);
  // The toon picture of that name is optional, the colour texture is not:
  // each is loaded in its own right.
  EXPECT_EQ(log.paths, (std::vector<std::string>{"Model/Tester/tex/skin.bmp#7", "Model/Tester/mytoon.bmp#7",
                                                 "Model/Tester/env.sph#7", "Model/Tester/mytoon.bmp#7"}));
  // These are two separate textures with one path: the toon picture may be passed over while the
  // colour texture must load, so they are not shared.
  EXPECT_NE(m.materials[1].layers[0][0].texture, m.materials[0].toon.ints[0]);
}

TEST(PmdReader, TextureFieldsSplitIntoColourAndSphereMap) {
  struct Case {
    const char* field;
    const char* colour;  // "" none
    const char* sphere;  // "" none
    SphereBlend blend;
  };
  const SphereBlend kNone = SphereBlend::kNone;
  const SphereBlend kMul = SphereBlend::kMultiply;
  const SphereBlend kAdd = SphereBlend::kAdd;
  const Case cases[] = {
      {"a.bmp", "a.bmp", "", kNone},
      {"a.bmp*b.sph", "a.bmp", "b.sph", kMul},
      {"a.bmp*b.spa", "a.bmp", "b.spa", kAdd},
      {"b.spa*a.png", "a.png", "b.spa", kAdd},
      {"only.SPH", "", "only.SPH", kMul},
      {"x.Spa", "", "x.Spa", kAdd},
      {"", "", "", kNone},
      {"*a.tga", "a.tga", "", kNone},
      {"a.bmp*", "a.bmp", "", kNone},
      {"a.sph.png", "a.sph.png", "", kNone},
      {".sph", "", ".sph", kMul},
  };
  for (const Case& c : cases) {
    PmdFile f = SmallModel();
    f.materials[1].texture = c.field;
    const std::vector<uint8_t> bytes = PmdWriteFile(f);
    LoaderLog log;
    ModelBase m;
    ASSERT_EQ(PmdReader(Request(bytes, &log), &m).status, PmdStatus::kOk) << c.field;
    const ModelMaterial& mat = m.materials[1];
    const auto& layers = mat.layers[0];
    // An empty expected colour means layer 0 stays empty.
    if (c.colour[0] == 0) {
      EXPECT_TRUE(layers.empty()) << c.field;
    } else {
      ASSERT_EQ(layers.size(), 1u) << c.field;
      EXPECT_EQ(m.textures[layers[0].texture].colourFile, c.colour);
    }
    EXPECT_EQ(mat.shading.sphere, c.blend) << c.field;
    if (c.sphere[0] == 0) {
      EXPECT_EQ(mat.shading.sphereTexture, -1) << c.field;
    } else {
      ASSERT_GE(mat.shading.sphereTexture, 0) << c.field;
      // Sphere map paths join the request's directory and the name.
      EXPECT_EQ(m.textures[mat.shading.sphereTexture].colourPath, std::string("Model/Tester/") + c.sphere);
    }
  }
}

// The toon picture of a material: the model's own name for its toon index,
// else the stock name, both in the model's directory, else the built-in
// ramp; a picture the loader refuses, or reads without decoding, is passed
// over.
TEST(PmdReader, ToonPictureIsTheOwnNameThenTheStockNameThenTheRamp) {
  struct Case {
    int toon;
    const char* ownName;
    std::vector<std::string> refuse;
    std::vector<std::string> undecoded;
    std::vector<std::string> tried;  // toon pictures handed to the loader, in order
    const char* chosen;              // "" the built-in ramp
  };
  const std::string dir = "Model/Tester/";
  const Case cases[] = {
      {2, "mytoon.bmp", {}, {}, {"mytoon.bmp"}, "mytoon.bmp"},
      {2, "mytoon.bmp", {"mytoon.bmp"}, {}, {"mytoon.bmp", "toon03.bmp"}, "toon03.bmp"},
      {2, "mytoon.bmp", {}, {"mytoon.bmp"}, {"mytoon.bmp", "toon03.bmp"}, "toon03.bmp"},
      {2, "mytoon.bmp", {"mytoon.bmp", "toon03.bmp"}, {}, {"mytoon.bmp", "toon03.bmp"}, ""},
      {2, "mytoon.bmp", {"mytoon.bmp"}, {"toon03.bmp"}, {"mytoon.bmp", "toon03.bmp"}, ""},
      {2, "", {}, {}, {"toon03.bmp"}, "toon03.bmp"},
      {2, "toon03.bmp", {"toon03.bmp"}, {}, {"toon03.bmp"}, ""},  // the stock name is tried once
      {9, "sub/t.png", {"sub/t.png"}, {}, {"sub/t.png", "toon10.bmp"}, "toon10.bmp"},
      {0, "", {}, {}, {"toon01.bmp"}, "toon01.bmp"},
  };
  for (const Case& c : cases) {
    PmdFile f = SmallModel();
    f.materials[0].texture = "tex\\skin.bmp";  // no sphere map
    f.materials[0].toon = static_cast<uint8_t>(c.toon);
    // Overwrites the fixture's own name for this index; "" leaves none.
    f.toonNames[static_cast<size_t>(c.toon)] = c.ownName;
    const std::vector<uint8_t> bytes = PmdWriteFile(f);
    LoaderLog log;
    for (const std::string& name : c.refuse) log.refuse.insert(dir + name);
    for (const std::string& name : c.undecoded) log.undecoded.insert(dir + name);
    ModelBase m;
    ASSERT_EQ(PmdReader(Request(bytes, &log), &m).status, PmdStatus::kOk) << c.ownName;
    // The loader calls come in this order: the skin colour, the toon tries, then cloth. There is
    // no sphere map call, since the skin field has none.
    std::vector<std::string> want = {dir + "tex/skin.bmp#7"};
    for (const std::string& name : c.tried) want.push_back(dir + name + "#7");
    want.push_back(dir + "cloth.png#7");
    EXPECT_EQ(log.paths, want) << c.toon << " " << c.ownName;
    const MaterialShading& s = m.materials[0].shading;
    if (c.chosen[0] == 0) {
      EXPECT_EQ(s.toon, ToonRamp::kBuiltIn) << c.ownName;
      EXPECT_EQ(s.toonTexture, -1);
      EXPECT_EQ(m.materials[0].toon.ints[0], -1);
    } else {
      EXPECT_EQ(s.toon, ToonRamp::kTexture) << c.ownName;
      ASSERT_GE(s.toonTexture, 0) << c.ownName;
      EXPECT_EQ(m.textures[s.toonTexture].colourPath, dir + c.chosen);
      EXPECT_EQ(m.materials[0].toon.ints[0], s.toonTexture);
    }
    // Pictures that were passed over leave no texture behind.
    EXPECT_EQ(m.textures.size(), c.chosen[0] == 0 ? 2u : 3u) << c.ownName;
  }
}

// Toon and sphere names from the file that leave the model's directory are
// never handed to the loader and count as missing; a missing sphere map
// draws without one. Neither fails the load.
TEST(PmdReader, UnsafeOrMissingToonAndSphereNamesCountAsMissing) {
  // Parent steps, absolute paths, a leading backslash and a drive letter each reach outside
  // Model/Tester/.
  for (const char* outside : {"..\\up.bmp", "/abs.bmp", "\\abs.bmp", "C:x.bmp", "a/../../b.bmp", "x/..\\..\\y.bmp"}) {
    PmdFile f = SmallModel();
    f.toonNames[2] = outside;
    // The .spa suffix makes the whole field one sphere map, so there is no colour texture.
    f.materials[0].texture = std::string(outside) + ".spa";  // a sphere map alone (within the field's 20 bytes)
    const std::vector<uint8_t> bytes = PmdWriteFile(f);
    LoaderLog log;
    ModelBase m;
    ASSERT_EQ(PmdReader(Request(bytes, &log), &m).status, PmdStatus::kOk) << outside;
    // The own toon name is skipped without a loader call and the stock toon03.bmp is used instead.
    // The sphere map is never tried.
    EXPECT_EQ(log.paths, (std::vector<std::string>{"Model/Tester/toon03.bmp#7", "Model/Tester/cloth.png#7"}))
        << outside;
    EXPECT_TRUE(m.materials[0].layers[0].empty()) << outside;
    const MaterialShading& s = m.materials[0].shading;
    EXPECT_EQ(s.toon, ToonRamp::kTexture) << outside;
    EXPECT_EQ(m.textures[s.toonTexture].colourPath, "Model/Tester/toon03.bmp");
    EXPECT_EQ(s.sphere, SphereBlend::kNone) << outside;
    EXPECT_EQ(s.sphereTexture, -1) << outside;
  }
  LoaderLog log;
  // Refusing the sphere map and both toon names still loads the model: no sphere map, the built-in
  // ramp, and only the two colour textures.
  log.refuse = {"Model/Tester/env.sph", "Model/Tester/mytoon.bmp", "Model/Tester/toon03.bmp"};
  const std::vector<uint8_t> bytes = PmdWriteFile(SmallModel());
  ModelBase m;
  ASSERT_EQ(PmdReader(Request(bytes, &log), &m).status, PmdStatus::kOk);
  EXPECT_EQ(m.materials[0].shading.sphere, SphereBlend::kNone);
  EXPECT_EQ(m.materials[0].shading.toon, ToonRamp::kBuiltIn);
  EXPECT_EQ(m.textures.size(), 2u);
}

// A refused colour texture fails the load with kTextureFailed, gives the field's file name rather
// than the full path, and leaves no frames.
TEST(PmdReader, TextureFailuresFailTheLoad) {
  LoaderLog log;
  log.refuse = {"Model/Tester/cloth.png"};
  const std::vector<uint8_t> bytes = PmdWriteFile(SmallModel());
  ModelBase m;
  PmdResult r = PmdReader(Request(bytes, &log), &m);
  EXPECT_EQ(r.status, PmdStatus::kTextureFailed);
  EXPECT_EQ(r.textureName, "cloth.png");
  EXPECT_TRUE(m.frames.empty());

  // Colour names that reach outside the directory fail the load without any loader call.
  for (const char* outside : {"..\\up.bmp", "/abs.bmp", "C:x.bmp", "a/../../b.bmp"}) {
    PmdFile f = SmallModel();
    f.materials[0].texture = outside;
    const std::vector<uint8_t> b2 = PmdWriteFile(f);
    LoaderLog fresh;
    r = PmdReader(Request(b2, &fresh), &m);
    EXPECT_EQ(r.status, PmdStatus::kTextureFailed) << outside;
    EXPECT_TRUE(fresh.paths.empty()) << outside;  // never handed to the loader
  }
}

// The request has no path, directory or loader; a model without materials never asks for a
// texture.
TEST(PmdReader, ModelWithoutGeometryOrBones) {
  PmdFile f;
  f.name = "empty";
  const std::vector<uint8_t> bytes = PmdWriteFile(f);
  ModelBase m;
  ModelReadRequest r;
  r.image = bytes.data();
  r.size = bytes.size();
  ASSERT_EQ(PmdReader(r, &m).status, PmdStatus::kOk);
  // Only the geometry frame remains.
  EXPECT_EQ(m.frames.size(), 1u);
  EXPECT_TRUE(m.meshes.empty());
  EXPECT_TRUE(m.skinBones.empty());
}

}  // namespace

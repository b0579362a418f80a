// PMD materials with toon pictures and sphere maps, loaded through the kit's
// file layer from the model directory's archive and drawn: flat quads facing
// the camera whose vertex normals are set apart from their faces, so each
// reads a known row of its toon picture and a known quadrant of its sphere
// map. Expected colours are worked out from the pictures below.
#include <cmath>
#include <string>
#include <vector>

#include "display_fixture.h"
#include "kitformats/archive_key.h"
#include "kitformats/dxa_writer.h"
#include "kitformats/pmd_writer.h"
#include "platform/kit_3d.h"
#include "platform/kit_files.h"
#include "platform/kit_math.h"
#include "platform/kit_model.h"

namespace {

// Every material's diffuse colour: (204, 153, 102) in bytes.
constexpr float kDiffuse[3] = {0.8f, 0.6f, 0.4f};

struct Quad {
  int material;
  float x;
  float y;
  Vector3 normal;
};

const Vector3 kTowardCamera{0.0f, 0.0f, -1.0f};
const Vector3 kAwayFromCamera{0.0f, 0.0f, 1.0f};
// Tilted up and right (toward the camera), and down and left.
const Vector3 kUpRight{0.5f, 0.5f, -0.70710678f};
const Vector3 kDownLeft{-0.5f, -0.5f, -0.70710678f};

// Materials: 0 toon 0 with its own picture "twotone.png"; 1 toon 1 whose
// own picture is missing, so the stock "toon02.bmp" beside the model; 2 toon
// 2 with neither picture, so the built-in ramp; 3 toon 255 (plain
// lighting); 4 a multiplied sphere map; 5 an added one (4 and 5 toon 0, whose
// picture is white for their normals).
const Quad kQuads[] = {
    {0, -15.0f, 6.0f, kTowardCamera},  {0, -5.0f, 6.0f, kAwayFromCamera},   {1, 5.0f, 6.0f, kAwayFromCamera},
    {2, 15.0f, 6.0f, kAwayFromCamera}, {3, -15.0f, -6.0f, kAwayFromCamera}, {4, -5.0f, -6.0f, kUpRight},
    {4, -5.0f, -18.0f, kDownLeft},     {5, 5.0f, -6.0f, kUpRight},          {5, 15.0f, -6.0f, kDownLeft},
};
constexpr float kHalf = 4.0f;

PmdFile ToonPmd() {
  PmdFile f;
  f.name = "toon";
  PmdBone root;
  root.name = "root";
  f.bones = {root};
  const uint8_t toons[6] = {0, 1, 2, kPmdNoToon, 0, 0};
  const char* const textures[6] = {"", "", "", "", "sph.sph", "spa.spa"};
  for (int material = 0; material < 6; ++material) {
    uint32_t indexCount = 0;
    for (const Quad& q : kQuads) {
      if (q.material != material) continue;
      const uint16_t first = static_cast<uint16_t>(f.vertices.size());
      for (int corner = 0; corner < 4; ++corner) {
        PmdVertex v;
        v.position = Vector3{q.x + ((corner & 1) ? kHalf : -kHalf), q.y + ((corner & 2) ? kHalf : -kHalf), 0.0f};
        v.normal = q.normal;
        f.vertices.push_back(v);
      }
      for (int k : {0, 1, 2, 2, 1, 3}) f.indices.push_back(static_cast<uint16_t>(first + k));
      indexCount += 6;
    }
    PmdMaterial m;
    m.diffuse = ColorF{kDiffuse[0], kDiffuse[1], kDiffuse[2], 1.0f};
    m.toon = toons[material];
    m.indexCount = indexCount;
    m.texture = textures[material];
    f.materials.push_back(m);
  }
  f.hasToonNames = true;
  for (int i = 0; i < kPmdToonTextureCount; ++i) f.toonNames[i] = PmdDefaultToonName(i);
  f.toonNames[0] = "twotone.png";
  f.toonNames[1] = "absent.png";
  f.toonNames[2] = "absent.png";
  return f;
}

// A toon picture: white over its upper half, `shade` over its lower half.
RgbaPicture TwoTone(uint8_t r, uint8_t g, uint8_t b) {
  RgbaPicture p = SolidPicture(4, 32, 255, 255, 255, 255);
  for (size_t i = p.rgba.size() / 2; i < p.rgba.size(); i += 4) {
    p.rgba[i] = r;
    p.rgba[i + 1] = g;
    p.rgba[i + 2] = b;
  }
  return p;
}

// A sphere map of four quadrants: red top left, green top right, blue bottom
// left, yellow bottom right.
RgbaPicture Quadrants() {
  RgbaPicture p = SolidPicture(16, 16, 0, 0, 0, 255);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      uint8_t* o = &p.rgba[(static_cast<size_t>(y) * 16 + x) * 4];
      const bool right = x >= 8;
      const bool bottom = y >= 8;
      o[0] = (!bottom && !right) || (bottom && right) ? 255 : 0;
      o[1] = (!bottom && right) || (bottom && right) ? 255 : 0;
      o[2] = bottom && !right ? 255 : 0;
    }
  }
  return p;
}

TEST_F(DisplayKit, PmdToonRampsAndSphereMaps) {
  SetArchiveKey("VOXT");
  ArchiveKeyString key;
  StoreArchiveKeyString(&key, "VOXT");
  DxaWriteOptions options;
  options.key = DeriveArchiveKey(key);
  // The stock toon picture and the multiplied sphere map are BMP files as
  // MMD stores them; the others are PNG files whatever their names say.
  const std::vector<DxaWriteEntry> members = {
      DxaFile("md.pmd", PmdWriteFile(ToonPmd())),
      DxaFile("twotone.png", EncodePng(TwoTone(100, 150, 200))),
      DxaFile("toon02.bmp", EncodeBmp(TwoTone(255, 128, 0))),
      DxaFile("sph.sph", EncodeBmp(Quadrants())),
      DxaFile("spa.spa", EncodePng(Quadrants())),
  };
  ASSERT_TRUE(WriteBytes("display_fixtures/toon.dxa", BuildDxaArchive(DxaDir("", members), options)));
  SetMmdPhysicsMode(1);
  const KitHandle model = ModelLoad("display_fixtures/toon/md.pmd");
  ASSERT_GT(model, 0);
  SelectDrawTarget(-2);
  SetClearColor(0, 0, 64);
  SetFaceCulling(0);
  SetDepthTest3D(1);
  SetDepthWrite3D(1);
  EnableFog(0);
  EnableDefaultLight(1);
  // The light shines from the camera's side into the scene.
  AimDefaultLight(Vector3{0.0f, 0.0f, 1.0f});
  SetLightAmbient(ColorF{0.0f, 0.0f, 0.0f, 0.0f});
  SetClipPlanes(2.0f, 20000.0f);
  SetPerspective(kPi / 3.0f);

  struct Expect {
    float x;
    float y;
    int r, g, b;
    const char* what;
  };
  auto check = [](const Expect* expects, int count) {
    const CapturedPixels frame = Capture();
    for (int i = 0; i < count; ++i) {
      const Expect& e = expects[i];
      const Vector3 s = WorldToScreen(Vector3{e.x, e.y, 0.0f});
      const uint32_t p = Pixel(frame, static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y)));
      EXPECT_TRUE(ColourNear(p, e.r, e.g, e.b, 3)) << e.what;
    }
  };

  // Camera straight on: view space is world space.
  ClearTarget();
  AimCamera(Vector3{0, 0, -60}, Vector3{0, 0, 0}, Vector3{0, 1, 0});
  ASSERT_EQ(RenderModel(model), 0);
  // Toon: colour x the ramp's top row (white) facing the light, x its bottom
  // row facing away. Plain lighting (toon 255) leaves a turned-away quad
  // black (no ambient). Sphere maps by the view-space normal: up-right reads the top right
  // quadrant (green), down-left the bottom left (blue); .sph multiplies,
  // .spa adds (clamped).
  const Expect straight[] = {
      {-15, 6, 204, 153, 102, "own toon picture, facing the light: top row white"},
      {-5, 6, 80, 90, 80, "own toon picture, turned away: (0.8, 0.6, 0.4) x (100, 150, 200)"},
      {5, 6, 204, 77, 0, "stock toon02.bmp, turned away: x (255, 128, 0)"},
      {15, 6, 163, 122, 82, "built-in ramp, turned away: x 0.8 (its grey 204)"},
      {-15, -6, 0, 0, 0, "toon 255, turned away: plain lighting, unlit"},
      {-5, -6, 0, 153, 0, ".sph up-right: x green"},
      {-5, -18, 0, 0, 102, ".sph down-left: x blue"},
      {5, -6, 204, 255, 102, ".spa up-right: + green"},
      {15, -6, 204, 153, 255, ".spa down-left: + blue"},
  };
  check(straight, static_cast<int>(std::size(straight)));

  // The camera rolled a quarter turn: view x is world y and view y world -x,
  // so the up-right normal now reads the bottom right quadrant (yellow). The
  // toon shading follows the world's light and is unchanged.
  ClearTarget();
  AimCamera(Vector3{0, 0, -60}, Vector3{0, 0, 0}, Vector3{-1, 0, 0});
  ASSERT_EQ(RenderModel(model), 0);
  const Expect rolled[] = {
      {-5, -6, 204, 153, 0, ".sph, camera rolled: x yellow"},
      {5, -6, 255, 255, 102, ".spa, camera rolled: + yellow"},
      {-5, 6, 80, 90, 80, "own toon picture, camera rolled"},
  };
  check(rolled, static_cast<int>(std::size(rolled)));
  DestroyModel(model);
}

}  // namespace

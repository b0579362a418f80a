// ModelLoad of PMD models through the kit's file layer (null backend):
// the model, its textures and the numbered motions beside it, loose or from
// the directory's archive; failures answer -1 with a line in Log.txt.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "image_fixtures.h"
#include "kitformats/dxa_writer.h"
#include "kitformats/model_base.h"
#include "platform/kit.h"
#include "platform/kit_backend.h"
#include "platform/kit_files.h"
#include "platform/kit_model.h"
#include "platform/null/null_backend.h"
#include "pmd_fixture.h"

namespace {

namespace fs = std::filesystem;

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadLog() {
  std::ifstream in("Log.txt");
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class PmdModelLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::current_path();
    const fs::path own =
        home_ / (std::string("pmd_load_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(own);
    fs::create_directories(own);
    fs::current_path(own);
    ResetNullBackend();
    ASSERT_TRUE(SelectKitBackend(NullBackend()));
    ASSERT_EQ(StartKit(), 0);
    SetMmdPhysicsMode(1);
  }
  void TearDown() override {
    CloseUnusedKitArchives();
    StopKit();
    const fs::path own = fs::current_path();
    fs::current_path(home_);
    fs::remove_all(own);
  }
  // The fixture model as Model/Tester/md.pmd with its two textures.
  void WriteModel() {
    WriteBytes(dir_ / "md.pmd", PmdWriteFile(pmdtest::SmallModel()));
    WriteBytes(dir_ / "tex" / "skin.bmp", {1, 2});
    WriteBytes(dir_ / "cloth.png", {3, 4});
  }
  fs::path home_;
  const fs::path dir_ = fs::path("Model") / "Tester";
};

TEST_F(PmdModelLoad, LoadsTheModelWithItsMotions) {
  WriteModel();
  WriteBytes(dir_ / "md000.vmd", VmdWriteFile(pmdtest::SmallMotion()));
  WriteBytes(dir_ / "md001.vmd", VmdWriteFile(pmdtest::SmallMotion()));
  const KitHandle model = ModelLoad("Model/Tester/md.pmd");
  ASSERT_GT(model, 0);
  EXPECT_EQ(ModelMaterialCount(model), 2);
  EXPECT_GE(AttachModelAnimation(model, 0), 0);
  EXPECT_GE(AttachModelAnimation(model, 1), 0);
  const KitHandle clone = CloneModel(model);
  EXPECT_EQ(ModelMaterialCount(clone), 2);
  EXPECT_EQ(ReadLog().find("Error"), std::string::npos) << ReadLog();
  DestroyModel(clone);
  DestroyModel(model);
}

// A backend that is the null backend but keeps the model base of the last
// drawn model, so a test can look at what ModelLoad made of the files.
const ModelBase* gDrawnBase = nullptr;
void KeepDrawnBase(const ModelDrawItem& item, const View3DState&) { gDrawnBase = item.base; }

const KitBackend& BaseKeepingBackend() {
  static KitModelOps ops = *NullBackend().models;
  static KitBackend backend = NullBackend();
  ops.drawModel = KeepDrawnBase;
  backend.models = &ops;
  return backend;
}

// MMD's stock toon pictures are BMP files: toon01.bmp beside the model is
// decoded and becomes the material's toon picture instead of the built-in
// ramp.
TEST_F(PmdModelLoad, AStockToonPictureInBmpIsUsed) {
  StopKit();
  ASSERT_TRUE(SelectKitBackend(BaseKeepingBackend()));
  ASSERT_EQ(StartKit(), 0);
  PmdFile f = pmdtest::SmallModel();
  f.materials[0].toon = 0;  // the stock name toon01.bmp
  WriteBytes(dir_ / "md.pmd", PmdWriteFile(f));
  WriteBytes(dir_ / "tex" / "skin.bmp", {1, 2});
  WriteBytes(dir_ / "cloth.png", {3, 4});
  // 1 x 2, 24-bit, bottom row first: orange (255, 128, 0), then white; each
  // row of 3 bytes padded to 4.
  BmpParts toon;
  toon.width = 1;
  toon.height = 2;
  toon.pixels = {0, 128, 255, 0, 255, 255, 255, 0};
  WriteBytes(dir_ / "toon01.bmp", WriteBmp(toon));

  const KitHandle model = ModelLoad("Model/Tester/md.pmd");
  ASSERT_GT(model, 0);
  gDrawnBase = nullptr;
  ASSERT_EQ(RenderModel(model), 0);
  ASSERT_NE(gDrawnBase, nullptr);
  const MaterialShading& shading = gDrawnBase->materials[0].shading;
  ASSERT_EQ(shading.toon, ToonRamp::kTexture);
  ASSERT_GE(shading.toonTexture, 0);
  const ModelTexture& picture = gDrawnBase->textures[static_cast<size_t>(shading.toonTexture)];
  EXPECT_EQ(picture.colourPath, "Model/Tester/toon01.bmp");
  EXPECT_EQ(picture.pixelWidth, 1);
  EXPECT_EQ(picture.pixelHeight, 2);
  EXPECT_EQ(picture.pixels, (std::vector<uint8_t>{255, 255, 255, 255, 255, 128, 0, 255}));
  DestroyModel(model);
}

TEST_F(PmdModelLoad, ADamagedMotionIsLoggedAndTheModelStillLoads) {
  WriteModel();
  WriteBytes(dir_ / "md000.vmd", VmdWriteFile(pmdtest::SmallMotion()));
  std::vector<uint8_t> cut = VmdWriteFile(pmdtest::SmallMotion());
  cut.resize(200);
  WriteBytes(dir_ / "md001.vmd", cut);
  const KitHandle model = ModelLoad("Model/Tester/md.pmd");
  ASSERT_GT(model, 0);
  const std::string log = ReadLog();
  EXPECT_NE(log.find("VMD LoadMotion Error : Model/Tester/md001.vmd: bone key"), std::string::npos) << log;
  EXPECT_EQ(log.find("md000.vmd"), std::string::npos) << log;
}

TEST_F(PmdModelLoad, MissingTextureFailsWithTheTextureLine) {
  WriteBytes(dir_ / "md.pmd", PmdWriteFile(pmdtest::SmallModel()));
  WriteBytes(dir_ / "tex" / "skin.bmp", {1, 2});
  EXPECT_EQ(ModelLoad("Model/Tester/md.pmd"), kNoHandle);
  EXPECT_NE(ReadLog().find("PMD LoadModel Error : テクスチャ cloth.png の読み込みに失敗しました"), std::string::npos)
      << ReadLog();
  EXPECT_EQ(ReadLog().find("unknown format"), std::string::npos) << ReadLog();
}

// A damaged PMD file is logged once, with the reader's reason; a file no
// reader knows gets the unknown-format line.
TEST_F(PmdModelLoad, DamagedModelFailsWithItsReason) {
  std::vector<uint8_t> bytes = PmdWriteFile(pmdtest::SmallModel());
  bytes.resize(600);
  WriteBytes(dir_ / "md.pmd", bytes);
  EXPECT_EQ(ModelLoad("Model/Tester/md.pmd"), kNoHandle);
  EXPECT_NE(ReadLog().find("PMD LoadModel Error : Model/Tester/md.pmd: material"), std::string::npos) << ReadLog();
  EXPECT_EQ(ReadLog().find("unknown format"), std::string::npos) << ReadLog();
  // A motion on its own is not a model.
  WriteBytes(dir_ / "md000.vmd", VmdWriteFile(pmdtest::SmallMotion()));
  EXPECT_EQ(ModelLoad("Model/Tester/md000.vmd"), kNoHandle);
  EXPECT_NE(ReadLog().find("model not loaded (unknown format): Model/Tester/md000.vmd"), std::string::npos)
      << ReadLog();
}

TEST_F(PmdModelLoad, ModelTexturesAndMotionsComeFromTheDirectorysArchive) {
  SetArchiveKey("VOXT");
  ArchiveKeyString key;
  StoreArchiveKeyString(&key, "VOXT");
  DxaWriteOptions options;
  options.key = DeriveArchiveKey(key);
  options.compress = true;
  std::vector<uint8_t> cut = VmdWriteFile(pmdtest::SmallMotion());
  cut.resize(40);
  const std::vector<DxaWriteEntry> members = {
      DxaFile("md.pmd", PmdWriteFile(pmdtest::SmallModel())),
      DxaDir("tex", {DxaFile("skin.bmp", {1})}),
      DxaFile("cloth.png", {2}),
      DxaFile("md000.vmd", VmdWriteFile(pmdtest::SmallMotion())),
      DxaFile("md001.vmd", cut),
  };
  WriteBytes(fs::path("Model") / "Tester.dxa", BuildDxaArchive(DxaDir("", members), options));
  const KitHandle model = ModelLoad("Model/Tester/md.pmd");
  ASSERT_GT(model, 0);
  EXPECT_EQ(ModelMaterialCount(model), 2);
  // The damaged second motion was found in the archive.
  EXPECT_NE(ReadLog().find("Model/Tester/md001.vmd"), std::string::npos) << ReadLog();
  DestroyModel(model);
}

}  // namespace

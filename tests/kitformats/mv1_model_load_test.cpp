// ModelLoad through the kit: MV1 files on disk become model instances that
// share one model base; failures answer -1 with a line in Log.txt.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "image_fixtures.h"
#include "kitformats/dxa_writer.h"
#include "kitformats/mv1_writer.h"
#include "mv1_fixture.h"
#include "platform/kit.h"
#include "platform/kit_backend.h"
#include "platform/kit_files.h"
#include "platform/kit_model.h"
#include "platform/null/null_backend.h"

namespace {

namespace fs = std::filesystem;

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A texture picture the kit's decoder reads.
std::vector<uint8_t> SkinPng() { return EncodePng(SolidPicture(4, 4, 200, 100, 50, 255)); }

std::string ReadLog() {
  std::ifstream in("Log.txt");
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each test runs in a directory of its own (the tests run in parallel and
// the kit creates Log.txt in the working directory).
class Mv1ModelLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::current_path();
    const fs::path own =
        home_ / (std::string("mv1_load_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(own);
    fs::create_directories(own);
    fs::current_path(own);
    ResetNullBackend();
    ASSERT_TRUE(SelectKitBackend(NullBackend()));
    ASSERT_EQ(StartKit(), 0);
  }
  void TearDown() override {
    CloseUnusedKitArchives();
    StopKit();
    const fs::path own = fs::current_path();
    fs::current_path(home_);
    fs::remove_all(own);
  }
  fs::path home_;
  const fs::path dir_ = "files";
};

TEST_F(Mv1ModelLoad, LoadsAnMv1FileAndSharesItsBaseWithClones) {
  const std::vector<uint8_t> file = Mv1WriteFile(mv1test::FullModel());
  ASSERT_FALSE(file.empty());
  WriteBytes(dir_ / "m" / "model.mv1", file);
  WriteBytes(dir_ / "m" / "tex" / "skin.png", SkinPng());
  const KitHandle model = ModelLoad((dir_ / "m" / "model.mv1").string().c_str());
  ASSERT_GT(model, 0);
  EXPECT_EQ(ModelMaterialCount(model), 2);
  const KitHandle clone = CloneModel(model);
  ASSERT_GT(clone, 0);
  EXPECT_EQ(ModelMaterialCount(clone), 2);
  EXPECT_EQ(SetOutlineWidth(clone, 1, 0.5f), 0);
  EXPECT_EQ(SetOutlineWidth(clone, 2, 0.5f), -1);
  EXPECT_EQ(DestroyModel(model), 0);
  EXPECT_EQ(ModelMaterialCount(clone), 2);  // the clone keeps the shared base alive
  EXPECT_EQ(DestroyModel(clone), 0);
}

TEST_F(Mv1ModelLoad, MissingTextureFailsWithTheTextureLine) {
  WriteBytes(dir_ / "model.mv1", Mv1WriteFile(mv1test::FullModel()));
  EXPECT_EQ(ModelLoad((dir_ / "model.mv1").string().c_str()), kNoHandle);
  EXPECT_NE(ReadLog().find("MV1 LoadModel Error : テクスチャ skin の読み込みに失敗しました"), std::string::npos);
}

TEST_F(Mv1ModelLoad, TexturesMustDecodeAndMayClimbWhileInsideTheDataDirectory) {
  struct Case {
    const char* stored;   // the texture's colour file in the model
    const char* written;  // where the test puts the picture ("" none)
    bool decodable;
    bool loads;
  };
  const Case cases[] = {
      {"tex/skin.png", "files/m/tex/skin.png", true, true},
      {"tex/skin.png", "files/m/tex/skin.png", false, false},  // exists but does not decode
      {"../shared/skin.png", "files/shared/skin.png", true, true},
      {"tex/../../shared/skin.png", "files/shared/skin.png", true, true},
      {"../../skin.png", "skin.png", true, true},  // still inside the data directory
      {"../../../skin.png", "", true, false},      // above it
      {"tex/../../../../skin.png", "", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    fs::remove_all("files");
    fs::remove("skin.png");
    // A line of its own per case: the log counts a line that repeats the one
    // before instead of writing it again.
    KitLog("case %s", c.stored);
    const size_t logged = ReadLog().size();
    ModelBase m = mv1test::FullModel();
    m.textures[0].colourFile = c.stored;
    WriteBytes(dir_ / "m" / "model.mv1", Mv1WriteFile(m));
    if (c.written[0] != '\0') WriteBytes(c.written, c.decodable ? SkinPng() : std::vector<uint8_t>{1, 2, 3});
    const KitHandle model = ModelLoad((dir_ / "m" / "model.mv1").string().c_str());
    EXPECT_EQ(model > 0, c.loads);
    if (!c.loads) {
      EXPECT_NE(ReadLog().find("MV1 LoadModel Error : テクスチャ skin の読み込みに失敗しました", logged),
                std::string::npos);
    }
    if (model > 0) DestroyModel(model);
  }
}

TEST_F(Mv1ModelLoad, DamagedAndForeignFilesFail) {
  std::vector<uint8_t> file = Mv1WriteFile(mv1test::FullModel());
  file.resize(file.size() / 2);  // the LZ block is cut
  WriteBytes(dir_ / "cut.mv1", file);
  EXPECT_EQ(ModelLoad((dir_ / "cut.mv1").string().c_str()), kNoHandle);
  EXPECT_NE(ReadLog().find("MV1 LoadModel Error"), std::string::npos);
  WriteBytes(dir_ / "other.pmd", {'P', 'm', 'd', 0, 0, 0, 0, 0});
  EXPECT_EQ(ModelLoad((dir_ / "other.pmd").string().c_str()), kNoHandle);
  EXPECT_EQ(ModelLoad((dir_ / "absent.mv1").string().c_str()), kNoHandle);
}

void WriteArchive(const fs::path& path, std::vector<DxaWriteEntry> members) {
  ArchiveKeyString key;
  StoreArchiveKeyString(&key, "VOXT");
  DxaWriteOptions options;
  options.key = DeriveArchiveKey(key);
  options.compress = true;
  WriteBytes(path, BuildDxaArchive(DxaDir("", std::move(members)), options));
}

TEST_F(Mv1ModelLoad, ModelAndTextureComeFromTheDirectorysArchive) {
  SetArchiveKey("VOXT");
  const std::vector<uint8_t> model = Mv1WriteFile(mv1test::FullModel());
  WriteArchive(dir_ / "low.dxa", {DxaFile("md.mv1", model), DxaDir("tex", {DxaFile("skin.png", SkinPng())})});
  const KitHandle loaded = ModelLoad((dir_ / "low" / "md.mv1").string().c_str());
  EXPECT_GT(loaded, 0);
  EXPECT_EQ(ModelMaterialCount(loaded), 2);
  DestroyModel(loaded);
  CloseUnusedKitArchives();

  // A texture missing from the archive is missing, even when a loose copy
  // stands beside it.
  WriteArchive(dir_ / "low.dxa", {DxaFile("md.mv1", model)});
  WriteBytes(dir_ / "low" / "tex" / "skin.png", SkinPng());
  EXPECT_EQ(ModelLoad((dir_ / "low" / "md.mv1").string().c_str()), kNoHandle);
}

}  // namespace

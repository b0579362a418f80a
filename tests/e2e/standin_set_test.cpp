// The stand-in data set with the real game code on the null backend: what
// each path is made as, that the kit reads the files, that every stage's
// set-up and the title find every file they ask for (loose and archived),
// and that the stages play the same with the set and without any data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "e2e/contrast.h"
#include "e2e/game_session.h"
#include "objects/play_records.h"
#include "platform/kit.h"
#include "platform/kit_backend.h"
#include "platform/kit_files.h"
#include "platform/kit_image_decode.h"
#include "platform/kit_keys.h"
#include "platform/null/null_backend.h"
#include "replay_run.h"
#include "shell/title_loop.h"
#include "standin_data.h"

namespace fs = std::filesystem;

namespace {

TEST(StandInKinds, PathsAreMadeByFolderAndExtension) {
  const struct {
    const char* path;
    StandInKind kind;
  } cases[] = {
      {"shot/normal/B.png", StandInKind::Disc},
      {"image/enemy/MC6.png", StandInKind::Disc},
      {"image/title.png", StandInKind::Panel},
      {"image/face/Kaelo/face0.png", StandInKind::Panel},
      {"image/staff.jpg", StandInKind::Jpeg},
      {"Dome/lurra/dome.mv1", StandInKind::Room},
      {"Dome/verdra/SpellDome.mv1", StandInKind::Room},
      {"Dome/lurra/grass.mv1", StandInKind::Prop},
      {"image/wall.mv1", StandInKind::Prop},
      {"Model/fairy/B.mv1", StandInKind::Actor},
      {"Model/Kaelo/low/md.mv1", StandInKind::Actor},
      {"Model/Kaelo/md.pmd", StandInKind::PmdActor},
      {"shot/model/knife_b.mv1", StandInKind::Shot},
      {"image/ball.mv1", StandInKind::Shot},
      {"Se/shot.wav", StandInKind::Tone},
      {"Bgm/stage3.mp3", StandInKind::Loop},
      {"image/other.mv1", StandInKind::Unknown},
      {"image/title.gif", StandInKind::Unknown},
      {"Dome/lurra/dome.x", StandInKind::Unknown},
      {"shot/model/A.pmd", StandInKind::Unknown},
  };
  for (const auto& c : cases) EXPECT_EQ(StandInKindOf(c.path), c.kind) << c.path;
}

TEST(StandInKinds, AnUnknownPathFailsWithItsName) {
  std::string error;
  EXPECT_TRUE(MakeStandInFiles("image/title.gif", &error).empty());
  EXPECT_NE(error.find("image/title.gif"), std::string::npos) << error;
}

TEST(StandInKinds, EveryListedPathHasAKind) {
  for (const char* path : StandInPaths()) EXPECT_NE(StandInKindOf(path), StandInKind::Unknown) << path;
}

// A bullet is a disc of its path's colour round a white core on a clear
// ground; a panel is its colour inside a frame: white round a tile, grey
// round a portrait the banners draw over the HUD's texts, none round a
// backdrop that fills the screen (its top-right corner is its body).
TEST(StandInPictures, DiscsAndPanelsShowTheirColour) {
  constexpr int kNoFrame = -1;
  const struct {
    const char* path;
    int width, height;
    int frameTone;  // of the top-right corner
  } cases[] = {
      // clang-format off
      {"shot/normal/B.png", 32, 32, 0},    {"image/spell.png", 64, 64, 255},
      {"image/lurra.png", 400, 400, 96},   {"image/kaelo.png", 400, 400, 96},
      {"image/score.png", 800, 600, kNoFrame}, {"image/title.png", 800, 600, kNoFrame},
      // clang-format on
  };
  for (const auto& k : cases) {
    std::string error;
    const std::vector<StandInFile> files = MakeStandInFiles(k.path, &error);
    ASSERT_EQ(files.size(), 1u) << error;
    DecodedImage image;
    ASSERT_TRUE(DecodeImage(files[0].bytes.data(), files[0].bytes.size(), &image, &error)) << error;
    ASSERT_EQ(image.width, k.width) << k.path;
    ASSERT_EQ(image.height, k.height) << k.path;
    const auto at = [&](int x, int y) { return &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4]; };
    const StandInColour c = StandInColourOf(k.path);
    const bool disc = StandInKindOf(k.path) == StandInKind::Disc;
    const uint8_t* corner = at(image.width - 1, 0);
    const uint8_t* body = disc ? at(image.width / 2, 2) : at(image.width / 2, image.height / 4);
    if (disc) {
      EXPECT_EQ(corner[3], 0) << k.path;
      const uint8_t* core = at(image.width / 2, image.height / 2);
      EXPECT_EQ(core[0] + core[1] + core[2], 3 * 255) << k.path;
    } else if (k.frameTone == kNoFrame) {
      EXPECT_EQ(corner[0], c.r / 16) << k.path;
      EXPECT_EQ(corner[2], c.b / 16) << k.path;
    } else {
      EXPECT_EQ(corner[0] + corner[1] + corner[2], 3 * k.frameTone) << k.path;
    }
    // A disc in full colour; a panel's body a sixteenth of it, dark enough
    // for texts of every colour over it.
    const int share = disc ? 1 : 16;
    EXPECT_EQ(body[0], c.r / share) << k.path;
    EXPECT_EQ(body[1], c.g / share) << k.path;
    EXPECT_EQ(body[2], c.b / share) << k.path;
    EXPECT_EQ(body[3], 255) << k.path;
  }
}

double Contrast(StandInColour a, StandInColour b) {
  return ContrastRatio(RelativeLuminance(a.r, a.g, a.b), RelativeLuminance(b.r, b.g, b.b));
}

TEST(StandInPictures, ContrastFormulaMatchesItsWorkedValues) {
  EXPECT_NEAR(Contrast({255, 255, 255}, {0, 0, 0}), 21.0, 1e-9);
  EXPECT_NEAR(Contrast({255, 255, 255}, {255, 255, 255}), 1.0, 1e-9);
  EXPECT_NEAR(Contrast({255, 255, 255}, {118, 118, 118}), 4.54, 0.01);  // the lightest grey passing 4.5
}

DecodedImage DecodeStandIn(const std::string& path) {
  std::string error;
  const std::vector<StandInFile> files = MakeStandInFiles(path, &error);
  DecodedImage image;
  EXPECT_FALSE(files.empty()) << path << ": " << error;
  if (!files.empty()) {
    EXPECT_TRUE(DecodeImage(files[0].bytes.data(), files[0].bytes.size(), &image, &error)) << error;
  }
  return image;
}

// Pixels of the colour (within a little antialiasing) inside the frame.
int InkPixels(const DecodedImage& image, StandInColour ink) {
  int count = 0;
  for (int y = 3; y < image.height - 3; ++y) {
    for (int x = 3; x < image.width - 3; ++x) {
      const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
      if (std::abs(p[0] - ink.r) <= 24 && std::abs(p[1] - ink.g) <= 24 && std::abs(p[2] - ink.b) <= 24) ++count;
    }
  }
  return count;
}

TEST(StandInPictures, PicturesThatStandForTextCarryTheirWords) {
  const struct {
    const char* path;
    const char* words;
    bool selected;
  } cases[] = {
      {"image/logo/start.png", "start", false},
      {"image/logo/start_on.png", "start", true},
      {"image/logo/ex.png", "ex", false},
      {"image/logo/practice.png", "practice", false},
      {"image/logo/spellcard_on.png", "spellcard", true},
      {"image/logo/replay.png", "replay", false},
      {"image/logo/tutorial.png", "tutorial", false},
      {"image/logo/op_on.png", "op", true},
      {"image/logo/quit.png", "quit", false},
      {"image/logo/easy.png", "easy", false},
      {"image/logo/normal.png", "normal", false},
      {"image/logo/hard.png", "hard", false},
      {"image/logo/lunatic.png", "lunatic", false},
      {"image/logo/extra.png", "extra", false},
      {"image/logo/Qi.png", "Qi", false},
      {"image/logo/3D.png", "3D", false},
      {"image/logo/Mor.png", "Mor", false},
      {"image/logo/clear/A.png", "A", false},
      {"image/Mkaelo.png", "Kaelo", false},
      {"image/Mvennar.png", "Vennar", false},
      {"image/Mtirsa.png", "Tirsa", false},
      {"image/stagelogo/extra_stage.png", "extra stage", false},
      {"image/stagelogo/stage1.png", "stage1", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StandInWordsOf(c.path), c.words) << c.path;
    const DecodedImage image = DecodeStandIn(c.path);
    ASSERT_EQ(image.width, StandInPictureSize(c.path).width) << c.path;
    ASSERT_EQ(image.height, StandInPictureSize(c.path).height) << c.path;
    const StandInColour ink = c.selected ? StandInColour{255, 224, 32} : StandInColour{255, 255, 255};
    // A single letter at 16 pixels still covers a few dozen pixels.
    EXPECT_GE(InkPixels(image, ink), 20) << c.path;
  }
  // Pictures that are not words stay plain: no white inside the frame.
  for (const char* path : {"image/menu.png", "image/spell.png", "image/face/Kaelo/face0.png", "image/kaelo.png"}) {
    EXPECT_EQ(StandInWordsOf(path), "") << path;
    EXPECT_EQ(InkPixels(DecodeStandIn(path), StandInColour{255, 255, 255}), 0) << path;
  }
}

// The arenas and the panels (banners, boxes, backgrounds) are dark enough
// for white, yellow and red texts, the white life bar and the HUD (a
// contrast of at least 4.5 to 1), and for blue texts within a tenth of how
// blue reads on black.
TEST(StandInPictures, TextsReadOverTheArenasAndPanels) {
  const StandInColour white{255, 255, 255};
  const StandInColour yellow{255, 224, 32};
  const StandInColour red{255, 0, 0};
  const StandInColour blue{0, 0, 255};
  const double blueOnBlack = Contrast(blue, StandInColour{0, 0, 0});
  const auto expectReads = [&](StandInColour ground, const char* path) {
    for (StandInColour ink : {white, yellow, red}) EXPECT_GE(Contrast(ink, ground), 4.5) << path;
    EXPECT_GE(Contrast(blue, ground), 0.9 * blueOnBlack) << path;
  };
  int arenas = 0;
  int panels = 0;
  for (const char* path : StandInPaths()) {
    const StandInKind kind = StandInKindOf(path);
    if (kind == StandInKind::Room || kind == StandInKind::Prop) {
      expectReads(StandInSceneryColour(StandInColourOf(path)), path);
      ++arenas;
    } else if (kind == StandInKind::Panel) {
      const DecodedImage image = DecodeStandIn(path);
      ASSERT_EQ(image.width, StandInPictureSize(path).width) << path;
      ASSERT_EQ(image.height, StandInPictureSize(path).height) << path;
      // A point of the body away from the frame, the band and the words.
      const size_t x = static_cast<size_t>(image.width) * 3 / 4;
      const size_t y = static_cast<size_t>(image.height) / 8 + 1;
      const uint8_t* body = &image.rgba[(y * image.width + x) * 4];
      expectReads(StandInColour{body[0], body[1], body[2]}, path);
      ++panels;
    }
  }
  EXPECT_GT(arenas, 10);
  EXPECT_GT(panels, 100);
  // The colours the first two stages' arenas were too pale in before.
  EXPECT_GE(Contrast(white, StandInSceneryColour(StandInColour{255, 200, 220})), 4.5);
  EXPECT_GE(Contrast(white, StandInPanelGround(StandInColour{60, 255, 60})), 4.5);
}

TEST(StandInPictures, ColoursDifferBetweenPaths) {
  const StandInColour a = StandInColourOf("shot/normal/B.png");
  const StandInColour b = StandInColourOf("shot/normal/R.png");
  EXPECT_FALSE(a.r == b.r && a.g == b.g && a.b == b.b);
}

// Runs fn on a fresh headless kit whose log is `directory`/Log.txt, with
// `directory` as the working directory.
template <typename Fn>
void WithKitIn(const std::string& directory, Fn fn) {
  if (IsKitStarted()) StopKit();
  const fs::path back = fs::current_path();
  fs::current_path(directory);
  ASSERT_TRUE(StartHeadlessKit());
  SetArchiveKey(ArchiveKeySetting());
  fn();
  StopKit();
  fs::current_path(back);
}

// The kit reads the actor models (MV1, and PMD with its motions beside it)
// with the five animations every actor attaches and their one material.
TEST(StandInModels, ActorModelsCarryFiveAnimations) {
  WithKitIn(LooseSetDirectory(), [] {
    for (const char* path : {"Model/fairy/B.mv1", "Model/Kaelo/md.pmd", "Model/Verdra/low/md.mv1"}) {
      const KitHandle model = ModelLoad(path);
      ASSERT_GE(model, 0) << path;
      EXPECT_EQ(ModelMaterialCount(model), 1) << path;
      for (int k = 0; k < 5; ++k) EXPECT_GE(AttachModelAnimation(model, k), 0) << path << " animation " << k;
      EXPECT_LT(AttachModelAnimation(model, 5), 0) << path;
    }
  });
  EXPECT_TRUE(AssetFailureLines(LooseSetDirectory()).empty());
}

struct SetupCase {
  int stage;
  int player;
  int modelQuality;
};

// Every stage (the tutorial too) with every player, half of them in each
// model quality; the archived set with one player per stage and quality.
std::vector<SetupCase> SetupCases(bool everyPlayer) {
  std::vector<SetupCase> cases;
  for (int stage = 0; stage < 9; ++stage) {
    for (int quality = 0; quality < 2; ++quality) {
      if (!everyPlayer) {
        cases.push_back({stage, (stage + quality) % 6, quality});
        continue;
      }
      for (int player = quality; player < 6; player += 2) cases.push_back({stage, player, quality});
    }
  }
  return cases;
}

void ExpectEveryStageFindsItsFiles(const std::string& directory, bool everyPlayer) {
  WithKitIn(directory, [&] {
    for (const SetupCase& c : SetupCases(everyPlayer)) {
      ScriptedStage script;
      script.stageIndex = c.stage;
      script.playerIndex = c.player;
      // Easy/Normal and Hard/Lunatic load different bullet graphics.
      script.difficulty = c.modelQuality == 0 ? 1 : 3;
      script.config.modelQuality = c.modelQuality;
      script.frames = 2;
      ReplayData replay;
      RecordScriptedStage(script, replay);
    }
  });
  const std::vector<std::string> failures = AssetFailureLines(directory);
  EXPECT_TRUE(failures.empty()) << failures.size() << " failures, the first: " << failures.front();
}

TEST(StandInSet, EveryStageSetUpFindsItsLooseFiles) { ExpectEveryStageFindsItsFiles(LooseSetDirectory(), true); }

TEST(StandInSet, EveryStageSetUpFindsItsArchivedFiles) { ExpectEveryStageFindsItsFiles(ArchiveSetDirectory(), false); }

// Without the set the same set-ups report missing files: the log check
// above does see failures.
TEST(StandInSet, WithoutTheSetTheLogReportsMissingFiles) {
  const std::string empty = EmptyDirectory("no_data_setup");
  WithKitIn(empty, [] {
    ScriptedStage script;
    script.stageIndex = kPlayedStage;
    script.frames = 2;
    ReplayData replay;
    RecordScriptedStage(script, replay);
  });
  EXPECT_FALSE(AssetFailureLines(empty).empty());
}

// Whether a bullet of a model group (models or model beams) of the Actors
// from `firstActor` on is live. Model bullets are hit-tested against their
// model's mesh, so play with and without the data may part once one flies.
bool ModelBulletLive(const Actor* actors, int firstActor) {
  for (int a = firstActor; a < kActorCount; ++a) {
    const Actor& actor = actors[a];
    for (int g = 0; g < kGroupCount; ++g) {
      if (actor.groupType[g] != kGroupModels && actor.groupType[g] != kGroupModelBeams) continue;
      for (int r = 0; r < actor.groupCapacity[g]; ++r) {
        if (actor.groupBullets[g][r].age >= 0.0f) return true;
      }
    }
  }
  return false;
}

// The first stage frame (1, 2, ...) whose flag is set; 0 when none is.
int FirstFrameSet(const std::vector<bool>& flags) {
  for (size_t k = 0; k < flags.size(); ++k) {
    if (flags[k]) return static_cast<int>(k) + 1;
  }
  return 0;
}

// A headless run and, per stage frame, whether a model bullet was live
// after it: any at all, and one of an Actor other than the player.
struct HeadlessRun {
  GameRunRecord record;
  std::vector<bool> modelBulletLive;
  std::vector<bool> enemyModelBulletLive;
};

// The real game from the title to stage `stage` on the null backend.
HeadlessRun RunHeadless(const std::string& directory, int stageFrames, int stage = kPlayedStage) {
  if (IsKitStarted()) StopKit();
  SelectKitBackend(NullBackend());
  ResetNullBackend();
  SetNullInputScript([stage](NullInput& input, int) {
    const int frame = NullPresentCount();
    if (frame > kGiveUpFrame) CloseNullWindow();
    for (int key : {kKeyZ, kKeyX, kKeyUp, kKeyDown}) input.keys[key] = MenuScriptHolds(key, frame, stage);
  });
  HeadlessRun run;
  const GameRunHooks hooks{NullPresentCount, CloseNullWindow, [&run](int, const SceneView& view) {
                             run.modelBulletLive.push_back(ModelBulletLive(view.actors, 0));
                             run.enemyModelBulletLive.push_back(ModelBulletLive(view.actors, 1));
                           }};
  run.record = RunScriptedGame(directory, stageFrames, hooks);
  SetNullInputScript(nullptr);
  ResetNullBackend();
  return run;
}

constexpr int kHashedFrames = 600;

// One run per data variant for the whole process: the title, the menus and
// the third stage with the loose set.
const HeadlessRun& LooseRun() {
  static const HeadlessRun run = RunHeadless(LooseSetDirectory(), kHashedFrames);
  return run;
}

// The title, the menus and the third stage find every file, loose and
// archived, and play the same with either.
TEST(StandInGame, TitleToStageFindsEveryFileLooseAndArchived) {
  const GameRunRecord& loose = LooseRun().record;
  ASSERT_EQ(loose.stageIndex, kPlayedStage);
  ASSERT_EQ(loose.hashes.size(), static_cast<size_t>(kHashedFrames));
  const std::vector<std::string> failures = AssetFailureLines(LooseSetDirectory());
  EXPECT_TRUE(failures.empty()) << failures.size() << " failures, the first: " << failures.front();

  const GameRunRecord archived = RunHeadless(ArchiveSetDirectory(), kHashedFrames).record;
  const std::vector<std::string> archiveFailures = AssetFailureLines(ArchiveSetDirectory());
  EXPECT_TRUE(archiveFailures.empty()) << archiveFailures.size() << " failures, the first: " << archiveFailures.front();
  EXPECT_EQ(archived.firstStageFrame, loose.firstStageFrame);
  EXPECT_EQ(archived.hashes, loose.hashes);
}

// The number of leading stage frames whose state hashes agree.
size_t FramesAlike(const GameRunRecord& a, const GameRunRecord& b) {
  size_t n = 0;
  while (n < a.hashes.size() && n < b.hashes.size() && a.hashes[n] == b.hashes[n]) ++n;
  return n;
}

// A stage played with the loose set and without any data, for `frames`
// stage frames (or until the run ends on its own).
struct NoDataCase {
  int stage;
  int frames;
};
constexpr NoDataCase kNoDataCases[] = {
    {0, kGiveUpFrame},   // the first stage to the end of the run: no enemy model bullet flies
    {1, 1300},           // the second: enemy model bullets from about frame 1180
    {2, kHashedFrames},  // the third: enemy model bullets from about frame 510
};

// The least number of stage frames every case compares.
constexpr size_t kLeastFramesAlike = 500;

// Play never depends on whether an asset loaded, with one exception: model
// bullets are hit-tested against their model's mesh, so without the model
// files they touch nothing. The player's own model group (the wave bursts
// and flashes, hit-tested against the player alone) flies within the first
// 150 frames of every stage but never reaches the player in these runs; so
// the run with the set and the run without any data give the same state,
// frame for frame, until the first enemy model bullet flies, or to the end
// when none does.
TEST(StandInGame, PlaysTheSameWithoutAnyDataUntilEnemyModelBulletsFly) {
  for (const NoDataCase& c : kNoDataCases) {
    SCOPED_TRACE("stage index " + std::to_string(c.stage));
    const HeadlessRun looseRun = c.stage == kPlayedStage && c.frames == kHashedFrames
                                     ? LooseRun()
                                     : RunHeadless(LooseSetDirectory(), c.frames, c.stage);
    const HeadlessRun none = RunHeadless(EmptyDirectory("no_data_game"), c.frames, c.stage);
    const GameRunRecord& loose = looseRun.record;
    ASSERT_EQ(loose.stageIndex, c.stage);
    ASSERT_EQ(none.record.stageIndex, c.stage);
    EXPECT_EQ(none.record.firstStageFrame, loose.firstStageFrame);

    const int firstModel = FirstFrameSet(looseRun.modelBulletLive);
    const int firstEnemyModel = FirstFrameSet(looseRun.enemyModelBulletLive);
    EXPECT_EQ(FirstFrameSet(none.modelBulletLive), firstModel);
    EXPECT_EQ(FirstFrameSet(none.enemyModelBulletLive), firstEnemyModel);

    // The frames before the first enemy model bullet, or all of them.
    const size_t compared = firstEnemyModel > 0 ? static_cast<size_t>(firstEnemyModel - 1) : loose.hashes.size();
    EXPECT_GE(compared, kLeastFramesAlike);
    if (firstEnemyModel == 0) {
      EXPECT_EQ(none.record.hashes.size(), loose.hashes.size());
    }
    EXPECT_GE(FramesAlike(loose, none.record), compared)
        << "the runs part at stage frame " << FramesAlike(loose, none.record) + 1;
  }
}

}  // namespace

// A stage plays the same, frame for frame, with its model files and without
// any: the in-game scene on the null backend, played twice by the same input
// (shots, bombs, lock-on, a random walk), once in an empty working directory
// and once with a stand-in model of our own at every path the player set-up
// and the stage's loader load a character, enemy or decor model from.
// Bullet models are left out: their polygons are collision geometry, not
// what is shown, so they stay missing in both runs.
#include <gtest/gtest.h>

#include <bitset>
#include <string>
#include <vector>

#include "core/temp_working_dir.h"
#include "objects/model_visibility.h"
#include "objects/play_stage.h"
#include "platform/kit_call_log.h"
#include "platform/kit_model.h"
#include "platform/null/null_backend.h"
#include "replay_run.h"
#include "shell/observed_scene.h"
#include "stage/content_loader.h"
#include "stage/content_test_support.h"

namespace {

constexpr int kStage = 5;  // stage 6: the road shows and hides the midboss, the boss and fades decor
// The midboss fight starts at frame 1174; with its conversation advanced by
// Skip, the second road takes the midboss away and fades decor 0 to 2 out
// before frame 2450.
constexpr int kFrames = 2450;

struct Played {
  std::vector<std::uint64_t> hashes;            // HashPlayState after every frame
  std::vector<std::bitset<kActorCount>> shown;  // ActorModelShown of each Actor after every frame
  int kitDisagreements = 0;                     // frames where a loaded model's kit state differs from the game's
  KitHandle bossModel = -1;                     // Actor 1's handle
  int decorModels = 0;                          // decor slots holding a model
  int bossShowChanges = 0;
  int decorFadeFrames = 0;  // frames with decor 0 part way faded
  ConfigRecord config{};
};

bool KitAgrees(const SceneView& view) {
  for (int i = 0; i < kActorCount; ++i) {
    const Actor& a = view.actors[i];
    if (IsModelHandle(a.model) && (IsModelShown(a.model) != 0) != ActorModelShown(a)) return false;
  }
  for (int i = 0; i < kDecorModelCount; ++i) {
    const KitHandle model = *DecorModelSlot(*view.state, i);
    if (!IsModelHandle(model)) continue;
    if ((IsModelShown(model) != 0) != DecorModelShown(*view.state, i)) return false;
    if (ModelOpacity(model) != DecorOpacity(*view.state, i)) return false;
  }
  return true;
}

// The player's input: shots run on their own (the restart switches them on);
// Skip held, so each line of a conversation lasts 12 frames; a bomb now and
// then and Lock held in stretches, by the frame number.
void Before(void* context, const SceneView& view) {
  const auto& p = *static_cast<Played*>(context);
  const int frame = view.state->frameIndex + 1;
  int pad = p.config.skipKey;
  if (frame % 450 == 200) pad |= p.config.bombKey;
  if ((frame / 60) % 3 == 1) pad |= p.config.lockKey;
  NullBackendInput().padButtons = pad;
}

void After(void* context, const SceneView& view) {
  auto& p = *static_cast<Played*>(context);
  if (p.hashes.empty()) {
    p.bossModel = view.actors[1].model;
    for (int i = 0; i < kDecorModelCount; ++i) p.decorModels += IsModelHandle(*DecorModelSlot(*view.state, i)) ? 1 : 0;
  }
  p.hashes.push_back(HashPlayState(*view.state, view.actors, view.sprites));
  std::bitset<kActorCount> shown;
  for (int i = 0; i < kActorCount; ++i) shown[i] = ActorModelShown(view.actors[i]);
  if (!p.shown.empty() && p.shown.back()[1] != shown[1]) ++p.bossShowChanges;
  p.shown.push_back(shown);
  if (!KitAgrees(view)) ++p.kitDisagreements;
  const float fade = DecorOpacity(*view.state, 0);
  if (fade > 0.0f && fade < 1.0f && DecorModelShown(*view.state, 0)) ++p.decorFadeFrames;
  if (static_cast<int>(p.hashes.size()) >= kFrames) CloseNullWindow();
}

class ModelFilesRun : public TempWorkingDirTest {
 protected:
  void TearDown() override {
    SetSceneObserver(nullptr);
    ResetNullBackend();
    TempWorkingDirTest::TearDown();
  }

  static ConfigRecord Config() {
    ConfigRecord c{};
    c.modelQuality = 1;  // the light models: every character model is an MV1 file
    c.cheat = 1;         // the player is never taken out, so no continue prompt
    return c;
  }

  static Played Play() {
    Played p;
    p.config = Config();
    EXPECT_TRUE(StartHeadlessKit());
    ObservedStage run;
    run.stage = kStage;
    run.difficulty = 1;
    run.player = 2;
    run.modelQuality = 1;
    run.seed = 2718;
    run.config = p.config;
    PlayObservedStage(run, SceneObserver{&p, Before, nullptr, After, nullptr});
    ResetNullBackend();
    return p;
  }

  // Every model path the player set-up and the stage's loader ask for,
  // bullet models left out.
  static std::vector<std::string> ShownModelPaths() {
    ClearKitCallLog();
    EnableKitCallLog(true);
    {
      PlayStage stage(2, kStage, 1);
      stage.state->difficulty = 1;
      StageContentLoader(*stage.state, stage.actors.data());
    }
    EnableKitCallLog(false);
    std::vector<std::string> paths;
    const std::string prefix = "ModelLoad ";
    for (const std::string& line : KitCallLog()) {
      if (line.rfind(prefix, 0) != 0) continue;
      const std::string path = line.substr(prefix.size());
      if (path.empty() || path.rfind("shot/", 0) == 0) continue;
      paths.push_back(path);
    }
    ClearKitCallLog();
    return paths;
  }
};

TEST_F(ModelFilesRun, WithAndWithoutModelFilesEveryFrameIsTheSame) {
  const Played bare = Play();
  const std::vector<std::string> paths = ShownModelPaths();
  ASSERT_GE(paths.size(), 4u);
  content_test::WriteModels(paths);
  const Played withModels = Play();

  // The stand-ins really loaded, and the run really showed and hid models.
  EXPECT_EQ(-1, bare.bossModel);
  EXPECT_GT(withModels.bossModel, 0);
  EXPECT_EQ(0, bare.decorModels);
  EXPECT_GE(withModels.decorModels, 4);
  EXPECT_GE(withModels.bossShowChanges, 2);
  EXPECT_GE(withModels.decorFadeFrames, 40);
  // Every loaded model is drawn exactly as the game says.
  EXPECT_EQ(0, withModels.kitDisagreements);

  ASSERT_EQ(static_cast<std::size_t>(kFrames), bare.hashes.size());
  ASSERT_EQ(bare.hashes.size(), withModels.hashes.size());
  for (std::size_t f = 0; f < bare.hashes.size(); ++f) {
    ASSERT_EQ(bare.shown[f], withModels.shown[f]) << "frame " << f + 1;
    ASSERT_EQ(bare.hashes[f], withModels.hashes[f]) << "frame " << f + 1;
  }
}

}  // namespace

// Every stage's player set-up, loader and restart leave the same shown flags,
// "given a model" marks and decor state whether the model files load or are
// missing, and with the files the kit's models agree with that state.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content_test_support.h"
#include "core/temp_working_dir.h"
#include "objects/model_visibility.h"
#include "platform/kit_model.h"
#include "platform/kit_random.h"

namespace {

struct ModelState {
  std::vector<int> actors;  // shown, then given, then the answers of the two calls, per Actor
  std::vector<int> decorShown;
  std::vector<float> decorOpacity;
  std::uint64_t draws = 0;
  int loadedActors = 0;  // Actors holding a live model handle
  int loadedDecor = 0;
  int kitDisagreements = 0;
};

ModelState Load(int stageIndex, int playerIndex, int difficulty) {
  ModelState out;
  const std::uint64_t before = RandomDrawCount();
  StageRun run(stageIndex, playerIndex, difficulty);  // the stage's set-up, loader and restart
  out.draws = RandomDrawCount() - before;
  for (int i = 0; i < kActorCount; ++i) {
    const Actor& a = run.actors()[i];
    out.actors.insert(out.actors.end(), {a.modelShown, a.modelGiven, ActorModelShown(a), ActorHasModel(a)});
    if (!IsModelHandle(a.model)) continue;
    ++out.loadedActors;
    if ((IsModelShown(a.model) != 0) != ActorModelShown(a)) ++out.kitDisagreements;
  }
  GameState& s = run.state();
  for (int i = 0; i < kDecorModelCount; ++i) {
    out.decorShown.push_back(DecorModelShown(s, i));
    out.decorOpacity.push_back(DecorOpacity(s, i));
    const KitHandle model = *DecorModelSlot(s, i);
    if (!IsModelHandle(model)) continue;
    ++out.loadedDecor;
    if ((IsModelShown(model) != 0) != DecorModelShown(s, i) || ModelOpacity(model) != DecorOpacity(s, i)) {
      ++out.kitDisagreements;
    }
  }
  return out;
}

// Every model path one load of the stage asks for.
std::vector<std::string> ModelPaths(int stageIndex, int playerIndex, int difficulty) {
  ClearKitCallLog();
  EnableKitCallLog(true);
  { StageRun run(stageIndex, playerIndex, difficulty); }
  EnableKitCallLog(false);
  std::vector<std::string> paths;
  const std::string prefix = "ModelLoad ";
  for (const std::string& line : KitCallLog()) {
    if (line.rfind(prefix, 0) == 0 && line.size() > prefix.size()) paths.push_back(line.substr(prefix.size()));
  }
  ClearKitCallLog();
  return paths;
}

class LoadedModelStateTest : public TempWorkingDirTest {};

TEST_F(LoadedModelStateTest, EveryStageStartsTheSameWithAndWithoutModelFiles) {
  struct Case {
    int stage;
    int player;
    int difficulty;
  };
  // Each stage once; the player index picks the Extra stage's third model.
  const Case cases[] = {{0, 0, 1}, {1, 2, 2}, {2, 4, 0}, {3, 1, 3}, {4, 3, 1},
                        {5, 5, 2}, {6, 2, 4}, {7, 0, 4}, {8, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("stage " + std::to_string(c.stage));
    const ModelState bare = Load(c.stage, c.player, c.difficulty);
    EXPECT_EQ(0, bare.loadedActors);
    EXPECT_EQ(0, bare.loadedDecor);
    // Stand-ins only for the .mv1 paths: the full-quality characters are
    // PMD files, which stay missing in both loads.
    std::vector<std::string> mv1;
    for (const std::string& p : ModelPaths(c.stage, c.player, c.difficulty)) {
      if (p.size() > 4 && p.substr(p.size() - 4) == ".mv1") mv1.push_back(p);
    }
    content_test::WriteModels(mv1);
    const ModelState withModels = Load(c.stage, c.player, c.difficulty);
    EXPECT_GT(withModels.loadedActors + withModels.loadedDecor, 0);
    EXPECT_EQ(0, withModels.kitDisagreements);
    EXPECT_EQ(bare.actors, withModels.actors);
    EXPECT_EQ(bare.decorShown, withModels.decorShown);
    EXPECT_EQ(bare.decorOpacity, withModels.decorOpacity);
    EXPECT_EQ(bare.draws, withModels.draws);
    for (const std::string& p : mv1) std::filesystem::remove_all(std::filesystem::path(p).begin()->string());
  }
}

}  // namespace

// A fight's conversation played frame by frame as a player holding Skip plays
// it: a stage with its content loaded and no model files (the fighters'
// shown flags are game state, so the scenes play as they would with them),
// the fighters hidden as the roads leave them, a small model file of our own
// on the arena (drawn only, so the kit's own state is what a test reads),
// distinct handle numbers on the music tracks and the sound effects so the
// kit's call log tells them apart, and a record of what each frame's scene
// saw and did.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/temp_working_dir.h"
#include "objects/model_visibility.h"
#include "platform/kit_call_log.h"
#include "platform/kit_model.h"
#include "platform/kit_random.h"
#include "stage/content_test_support.h"

inline constexpr KitHandle kStageMusic = 9001;
inline constexpr KitHandle kBossMusic = 9002;
inline constexpr KitHandle kBossMusic2 = 9003;
inline constexpr int kSceneVolume = 200;
// SoundSet entry i gets handle kEffectHandleBase + i.
inline constexpr KitHandle kEffectHandleBase = 8000;
inline constexpr int kSoundClear = 7;
inline constexpr int kSoundKira = 17;

// What one frame's scene saw (the line and timer at the start of its call)
// and what it did.
struct SceneFrame {
  int frame;  // 1 for the first frame after the fight's start
  int line;
  int timer;
  std::uint64_t draws;             // random draws of the controller's step
  bool fighterAppeared;            // Actor 1's model went from hidden to shown
  std::vector<int> appeared;       // of Actors 1, 198 and 199, those whose model went from hidden to shown
  bool captionRestarted;           // gBgmCaptionCounter set to 0
  std::vector<std::string> music;  // StartSound / HaltSound / SetSoundLevel of the music tracks
  std::vector<int> effects;        // SoundSet entries started
};

class SceneTest : public TempWorkingDirTest {
 protected:
  void SetUp() override {
    TempWorkingDirTest::SetUp();
    gGlobalScoreBlock = ScoreBlock{};
    content_test::WriteModels({"fixture/model.mv1"});
  }
  void TearDown() override {
    EnableKitCallLog(false);
    ClearKitCallLog();
    TempWorkingDirTest::TearDown();
  }
};

struct SceneRun {
  StageRun run;
  int frame = 0;

  SceneRun(int stageIndex, int playerIndex, int difficulty) : run(stageIndex, playerIndex, difficulty) {
    GameState& s = state();
    for (int a : {1, 198, 199}) ShowActorModel(run.actors()[a], 0);
    s.arenaModel = ModelLoad("fixture/model.mv1");
    s.stageBgm = kStageMusic;
    s.bossBgm = kBossMusic;
    s.bossBgm2 = kBossMusic2;
    s.bgmVolume = kSceneVolume;
    for (int i = 0; i < kSoundSetSize; ++i) run.stage.sounds.entries[i] = kEffectHandleBase + i;
    SeedRandom(77);
  }

  GameState& state() { return run.state(); }
  Actor& fighter() { return run.boss(); }

  // The frame of a road's switch to a fight with an entry scene: the section,
  // slot 0, the hold, the clock at 0 and the conversation's timer at 0, then
  // the dialogue display's step of that frame.
  void StartEntryScene(int section) {
    GameState& s = state();
    s.section = section;
    fighter().role = 0;
    if (section == kSectionBoss) s.lifeBarsLeft = -1;
    s.sectionFrame = 0;
    s.attackCheckHold = 1;
    Talk().timer = 0;
    DriveDialogue(run.work, s, run.stage.config);
  }

  DialogueTable& Talk() { return state().section == kSectionBoss ? state().bossDialogue : state().midbossDialogue; }

  SceneFrame Step() {
    const DialogueTable& talk = Talk();
    SceneFrame seen{++frame, talk.line, talk.timer, 0, false, {}, false, {}, {}};
    const int watched[] = {1, 198, 199};
    bool shownBefore[3];
    for (int k = 0; k < 3; ++k) shownBefore[k] = ActorModelShown(run.actors()[watched[k]]);
    gBgmCaptionCounter = 99;
    EnableKitCallLog(true);
    ClearKitCallLog();
    const std::uint64_t before = RandomDrawCount();
    run.PlayFrame([&] {
      seen.draws = RandomDrawCount() - before;
      for (int k = 0; k < 3; ++k) {
        if (!shownBefore[k] && ActorModelShown(run.actors()[watched[k]])) seen.appeared.push_back(watched[k]);
      }
      seen.fighterAppeared = !seen.appeared.empty() && seen.appeared.front() == 1;
      seen.captionRestarted = gBgmCaptionCounter == 0;
      for (const std::string& call : KitCallLog()) {
        if (IsMusicCall(call)) seen.music.push_back(call);
        int handle = 0;
        if (std::sscanf(call.c_str(), "StartSound %d 1 1", &handle) == 1 && handle >= kEffectHandleBase &&
            handle < kEffectHandleBase + kSoundSetSize) {
          seen.effects.push_back(handle - kEffectHandleBase);
        }
      }
    });
    EnableKitCallLog(false);
    return seen;
  }

  // Steps until `done` holds after a frame, at most `maxFrames`; answers
  // every frame seen.
  template <typename Done>
  std::vector<SceneFrame> StepUntil(Done done, int maxFrames = 2000) {
    std::vector<SceneFrame> frames;
    for (int i = 0; i < maxFrames; ++i) {
      frames.push_back(Step());
      if (done()) break;
    }
    return frames;
  }

  // A start, halt or level call on one of the three music tracks.
  static bool IsMusicCall(const std::string& call) {
    char op[32] = {};
    int handle = 0;
    if (std::sscanf(call.c_str(), "%31s %d", op, &handle) != 2) return false;
    const std::string name = op;
    if (name != "StartSound" && name != "HaltSound" && name != "SetSoundLevel") return false;
    return handle == kStageMusic || handle == kBossMusic || handle == kBossMusic2;
  }
};

inline std::string HaltCall(KitHandle h) {
  char text[48];
  std::snprintf(text, sizeof text, "HaltSound %d", h);
  return text;
}
inline std::string LevelCall(KitHandle h, int level) {
  char text[48];
  std::snprintf(text, sizeof text, "SetSoundLevel %d %d", h, level);
  return text;
}
inline std::string StartCall(KitHandle h) {
  char text[48];
  std::snprintf(text, sizeof text, "StartSound %d 3 1", h);
  return text;
}

// The frame on which a line is first seen (T = 2) and its T = 10 frame, with
// Skip held from the fight's start: a line lasts 12 frames.
inline int FirstFrameOfLine(int line, int firstLineFrame = 1, int firstLine = 0) {
  return firstLineFrame + 12 * (line - firstLine);
}
inline int TenthFrameOfLine(int line, int firstLineFrame = 1, int firstLine = 0) {
  return FirstFrameOfLine(line, firstLineFrame, firstLine) + 8;
}

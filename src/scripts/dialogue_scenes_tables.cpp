// The members of the three scene families, stage by stage: the lines per
// player group at which each scene acts and its differences from its family.
// The Phantasm stage's scenes keep their own order of steps and are in
// dialogue_scenes_phantasm.cpp.
#include "core/game_state.h"
#include "scripts/dialogue_scenes.h"
#include "scripts/stage_routines.h"

namespace {

// Boss entries: appearance, music and closing lines for groups 0 / 1 / 2,
// the life bars armed, the differences.
constexpr BossEntryScene kStage1BossEntry{{5, 4, 4}, {13, 8, 8}, {15, 10, 11}, 1, kReturnAfterAppearance};
constexpr BossEntryScene kStage2BossEntry{{3, 4, 3}, {3, 4, 9}, {9, 10, 11}, 1, 0};
constexpr BossEntryScene kStage3BossEntry{
    {0, 0, 0}, {12, 8, 11}, {14, 11, 13}, 2, kKiraOnAppearance | kArmingClearsBox};
constexpr BossEntryScene kStage4BossEntry{
    {2, 2, 2}, {5, 4, 19}, {17, 15, 22}, 2, kMusicStartsFirst | kCaptionWithMusicStop | kArmingClearsBox};
constexpr BossEntryScene kStage5BossEntry{
    {0, 0, 0}, {18, 14, 26}, {20, 20, 28}, 2, kLargeSprite | kCaptionWithMusicStop | kArmingClearsBox};
constexpr BossEntryScene kStage6BossEntry{
    {2, 2, 2}, {25, 26, 25}, {26, 27, 26}, 4, kLargeSprite | kCaptionWithMusicStop | kArmingClearsBox};
constexpr BossEntryScene kExtraBossEntry{
    {5, 5, 5}, {36, 22, 37}, {38, 27, 39}, 9, kSingleLargeSprite | kCaptionWithMusicStop | kArmingClearsBox};

// Midboss entries: closing line, life bars, kira, sparkles, Actor 199 shown,
// hidden targets.
constexpr MidbossEntryScene kStage5MidbossEntry{2, 0, true, true, false, false};
constexpr MidbossEntryScene kStage6MidbossEntry{2, 0, true, true, false, true};
constexpr MidbossEntryScene kExtraMidbossEntry{4, 2, false, false, true, false};

// After-defeat scenes: closing lines (then on Easy), and what the end and
// the start add.
constexpr AfterDefeatScene kStage1BossAfterDefeat{{18, 13, 14}, {18, 13, 14}, false, false, false};
constexpr AfterDefeatScene kStage2BossAfterDefeat{{12, 13, 14}, {12, 13, 14}, false, false, false};
constexpr AfterDefeatScene kStage3BossAfterDefeat{{17, 14, 16}, {17, 14, 16}, true, false, false};
constexpr AfterDefeatScene kStage4BossAfterDefeat{{20, 18, 25}, {20, 18, 25}, true, true, false};
constexpr AfterDefeatScene kStage5BossAfterDefeat{{23, 23, 31}, {24, 25, 33}, true, false, false};
constexpr AfterDefeatScene kExtraBossAfterDefeat{{58, 54, 66}, {58, 54, 66}, true, false, true};

}  // namespace

void Stage1BossEntry(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork&) {
  RunBossEntry(kStage1BossEntry, state, actors, sprites, sounds);
}
void Stage2BossEntry(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork&) {
  RunBossEntry(kStage2BossEntry, state, actors, sprites, sounds);
}
void Stage3BossEntry(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork&) {
  RunBossEntry(kStage3BossEntry, state, actors, sprites, sounds);
}
void Stage4BossEntry(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork&) {
  RunBossEntry(kStage4BossEntry, state, actors, sprites, sounds);
}
void Stage5BossEntry(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork&) {
  RunBossEntry(kStage5BossEntry, state, actors, sprites, sounds);
}
void Stage6BossEntry(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork&) {
  RunBossEntry(kStage6BossEntry, state, actors, sprites, sounds);
}
void ExtraBossEntry(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork&) {
  RunBossEntry(kExtraBossEntry, state, actors, sprites, sounds);
}

void Stage5MidbossEntry(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork&) {
  RunMidbossEntry(kStage5MidbossEntry, state, actors, sprites, sounds);
}
void Stage6MidbossEntry(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork&) {
  RunMidbossEntry(kStage6MidbossEntry, state, actors, sprites, sounds);
}
void ExtraMidbossEntry(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork&) {
  RunMidbossEntry(kExtraMidbossEntry, state, actors, sprites, sounds);
}

void Stage1BossAfterDefeat(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work) {
  RunAfterDefeat(kStage1BossAfterDefeat, state, actors, sprites, sounds, work);
}
void Stage2BossAfterDefeat(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work) {
  RunAfterDefeat(kStage2BossAfterDefeat, state, actors, sprites, sounds, work);
}
void Stage3BossAfterDefeat(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work) {
  RunAfterDefeat(kStage3BossAfterDefeat, state, actors, sprites, sounds, work);
}
void Stage4BossAfterDefeat(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work) {
  RunAfterDefeat(kStage4BossAfterDefeat, state, actors, sprites, sounds, work);
}
void Stage5BossAfterDefeat(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work) {
  RunAfterDefeat(kStage5BossAfterDefeat, state, actors, sprites, sounds, work);
}
void ExtraBossAfterDefeat(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work) {
  RunAfterDefeat(kExtraBossAfterDefeat, state, actors, sprites, sounds, work);
}

// Stage 3's midboss ends its own fight with a short talk on its own
// conversation: it stays where it is and shown, and at the end the second
// road starts at once with the clock at -50.
void Stage3MidbossAfterDefeat(GameState& state, Actor* actors, EffectSprite*, SoundSet, StageWork& work) {
  DialogueTable& talk = state.midbossDialogue;
  const int line = talk.line;
  const int t = talk.timer;
  if (state.attackCheckHold == 0 && t == 0) {
    state.attackCheckHold = 1;
    state.sectionFrame = 0;
    if (Vector3* clock = StageWorkRecord(work, 0)) clock->y = 0.0f;
    talk.nameFlag = 0;
    talk.boxState = kBoxOpening;
  }
  if (line == ClosingLine(talk, 2)) {
    talk.boxState = kBoxClosing;
    if (t == 10) {
      talk.timer = 0;
      state.attackCheckHold = 0;
      state.sectionFrame = -50;
      state.section = kSectionSecondRoad;
      actors[1].life = 0.0f;
    }
  }
}

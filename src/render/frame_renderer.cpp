#include "render/frame_renderer.h"

#include <cstring>

#include "platform/kit_draw2d.h"
#include "platform/kit_font.h"
#include "platform/kit_system.h"
#include "render/banners.h"
#include "render/dialogue_display.h"
#include "render/hud.h"
#include "shell/base/game_state.h"

namespace {

// Row of the phase names of the running slot: boss rows in the boss
// section, midboss rows otherwise.
const char* RunningPhaseName(GameState& state, const Actor* actors) {
  const int slot = actors[1].role;
  const int entry = state.section == kSectionBoss ? slot : kBossSlots + slot;
  if (slot < 0) return nullptr;
  if (state.section != kSectionBoss && slot >= kMidbossSlots) return nullptr;
  return AttackNameEntry(state, entry);
}

int Width(const char* text, std::size_t bound) {
  if (text == nullptr) return 0;
  return TextWidth(text, static_cast<int>(strnlen(text, bound)));
}

// Dialogue requests: 2 restarts the entry timer, 1 advances the line, 0
// draws (the window's opening step turns into open at timer 8). Every
// request then counts the timer up to 10.
void DialogueRequest(DialogueTable& table, int request) {
  if (request == 2) {
    table.timer = 0;
  } else if (request == 1) {
    if (table.line < kDialogueEntries - 1) table.line += 1;
    table.timer = 0;
  } else if (table.boxState == kBoxOpening && table.timer == 8) {
    table.boxState = kBoxOpen;
  }
  if (table.timer < 10) table.timer += 1;
}

}  // namespace

bool SkipHeld(const ConfigRecord& config, int padWord, int extraWord) {
  if (config.skipDevice == kDevicePad) return (padWord & config.skipKey) != 0;
  if (config.skipDevice == kDeviceMouse) return (extraWord & config.skipKey) != 0;
  return true;
}

void DriveDialogue(StageWork& work, GameState& state, const ConfigRecord& stageConfig) {
  if (!(state.section < 0 && state.attackCheckHold == 1)) return;
  DialogueTable& table = state.section == kSectionBoss ? state.bossDialogue : state.midbossDialogue;
  Vector3* clock = StageWorkRecord(work, 0);
  float unusedClock = 0.0f;
  float& last = clock != nullptr ? clock->y : unusedClock;
  const int f = state.sectionFrame;
  if (f == 0) {
    DialogueRequest(table, 2);
    last = 0.0f;
  }
  const float sinceAdvance = static_cast<float>(f) - last;
  if (state.dialogueKeyLatch == 0 && SkipHeld(stageConfig, state.padWord, state.extraWord) && sinceAdvance > 10.0f) {
    state.dialogueKeyLatch = 1;
  } else {
    const bool advance = (state.dialogueAutoAdvance == 1 && (state.dialogueKeyLatch == 1 || sinceAdvance >= 450.0f)) ||
                         (state.dialogueAutoAdvance == 0 && state.dialogueKeyLatch == 1);
    if (advance) {
      last = static_cast<float>(f);
      DialogueRequest(table, 1);
    }
    state.dialogueKeyLatch = 0;
  }
  DrawDialogue(state, table);
  DialogueRequest(table, 0);
}

void DriveTutorialPage(StageWork& work, GameState& state, const ConfigRecord& stageConfig) {
  if (state.stageIndex != 8) return;
  Vector3* pageState = StageWorkRecord(work, 3);
  Vector3* pageNumber = StageWorkRecord(work, 4);
  if (pageState == nullptr || pageNumber == nullptr) return;
  float& p = pageState->z;
  if (!(p >= -2.0f)) return;
  const bool skip = SkipHeld(stageConfig, state.padWord, state.extraWord);
  if ((skip || state.dialogueAutoAdvance == 1) && state.dialogueAutoAdvance != -1) p = -2.0f;
  if (!skip && p == -2.0f) p = -1.0f;
  if (p == -1.0f) {
    pageNumber->x += 1.0f;
    state.dialogueAutoAdvance = 0;
    p = 0.0f;
  }
}

int FrameMilliseconds(const GameState& state, const ConfigRecord& liveConfig) {
  if (state.playMode < 0) return 34;
  switch (liveConfig.replaySpeed) {
    case 1:
      return 67;
    case 2:
    case 3:
      return 0;
    default:
      return 34;
  }
}

void PaceAndPresent(GameState& state, const ConfigRecord& liveConfig) {
  const int frame = FrameMilliseconds(state, liveConfig);
  const int elapsed = MillisecondsBetween(state.lastFrameTime, Milliseconds());
  if (elapsed < frame) WaitMilliseconds(frame - elapsed);
  state.lastFrameTime = Milliseconds();
  PresentFrame();
}

void FrameRenderer(StageWork& work, EffectSprite*, GameState& state, DrawList&, const ConfigRecord& stageConfig,
                   ConfigRecord& liveConfig, CameraRecord& camera, Actor* actors) {
  if (state.spellBannerTimer == 40) {
    state.spellNameWidth = Width(RunningPhaseName(state, actors), kPhaseNameSize);
    state.spellBonusValid = 1;
  }
  if (state.bombBannerTimer == 40) state.bombNameWidth = Width(state.bombName, sizeof state.bombName);
  // The eye passes, their composition and the bomb objects come before the
  // banners; the aim frame after them.
  DrawSpellBanner(state, actors);
  DrawBombBanner(state, actors);
  const bool captions = CaptionRuleOn(state, liveConfig);
  if (captions) DrawResultsAndPanel(state, actors);
  DrawReplayCaptions(state, liveConfig, camera);
  DriveDialogue(work, state, stageConfig);
  DriveTutorialPage(work, state, stageConfig);
  DrawTutorialPage(work, state);
  DrawReticle(state, actors, camera);
  StageTitleCard(state);
  BgmCaption(state);
  if (BgmCaptionCounter < 150) BgmCaptionCounter += 1;
  if (captions) DrawViewTexts(liveConfig);
  DrawMissFlash(actors);
  PaceAndPresent(state, liveConfig);
}

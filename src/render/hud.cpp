/*
 * Draws the play screen's 2D overlay in 800 x 600 pixel coordinates, reading GameState, the
 * Actors, the live config and the camera. DrawResultsAndPanel combines the result texts, the boss
 * life display and the score panel. The life bar's length comes from LifeBarRight, which walks the
 * section's attack sequence through SequenceEntry and SlotLife. FpsCounter keeps static counters
 * between calls, so the panel must call it exactly once per frame. Every blended blit is followed
 * by a reset to kBlendNone, so later drawing starts unblended. Float screen positions go through
 * TruncToScreen before they become ints.
 */
#include "render/hud.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/cp932_text.h"
#include "core/game_state.h"
#include "core/save_records.h"
#include "core/shared_constants.h"
#include "core/stage_index.h"
#include "objects/camera_record.h"
#include "objects/play_records.h"
#include "platform/kit_3d.h"
#include "platform/kit_draw2d.h"
#include "platform/kit_font.h"
#include "platform/kit_system.h"
#include "scripts/stage_script.h"

namespace {

// One life bar covers at most three positions of the attack sequence, counted from barStartPos.
constexpr int kBarEntries = 3;

// Life of attack slot `slot` of the section's table (boss slots run on into
// the midboss table, as the attack tables are laid out); 0 outside it.
int SlotLife(const GameState& state, int section, int slot) {
  // In the boss section the slot is the entry itself; otherwise the slot is offset past the boss
  // rows, so midboss slot 2 maps to entry kBossSlots + 2 and is read from midbossAttackLife[2].
  const int entry = section == kSectionBoss ? slot : kBossSlots + slot;
  // A negative slot, or an entry past the table, has no life, so it adds nothing to a bar.
  if (slot < 0 || entry >= kAttackTableEntries) return 0;
  return entry < kBossSlots ? state.bossAttackLife[entry] : state.midbossAttackLife[entry - kBossSlots];
}

int SequenceEntry(const GameState& state, int position) {
  const bool boss = state.section == kSectionBoss;
  const int length = boss ? kBossSlots : kMidbossSlots;
  // A position outside the running section's sequence returns 0, which LifeBarRight treats as the
  // end of the bar.
  if (position < 0 || position >= length) return 0;
  return boss ? state.bossSequence[position] : state.midbossSequence[position];
}

// Truncation toward zero of a screen coordinate, kept within a range an int
// holds (a far-off or non-finite value draws off-screen instead).
int TruncToScreen(float v) {
  // NaN and infinities have no int value, so they are placed far off-screen; finite values are
  // clamped first because converting an out-of-range float to int is undefined.
  if (!std::isfinite(v)) return -100000;
  return static_cast<int>(std::clamp(v, -100000.0f, 100000.0f));
}

const Actor* ActorOrNull(Actor* actors, int index) { return ActorAtIndex(actors, index); }

void DrawResultTexts(const GameState& state) {
  const int r = state.spellResultTimer;
  // Result texts show from timer 1 onward; from timer 31 SlideInX moves them, so at r = 35 the
  // bonus line sits at x 450 instead of 350.
  if (r >= 1) {
    if (state.spellResultCancel > 0) {
      DrawTextFormattedWithFont(SlideInX(r, 350), 50, kShared.Yellow, state.popFont20, 0, "BONUS %d",
                                state.spellResultCancel);
    }
    if (state.spellResultBonus > 0) {
      DrawTextWithFont(SlideInX(r, 320), 80, "Spell card Bonus!", kShared.Red, state.popFont20, 0);
      DrawTextFormattedWithFont(SlideInX(r, 370), 100, kShared.Red, state.popFont20, 0, "+%d", state.spellResultBonus);
    }
  }
  const int f = state.fullPowerTimer;
  if (f >= 1) DrawTextWithFont(SlideInX(f, 320), 280, "Full Power Mode!!", kShared.Violet, state.popFont20, 0);
}

void DrawBossLife(const GameState& state, Actor* actors) {
  // Any nonzero attackCheckHold hides both the fight display and the road bar.
  if (state.attackCheckHold != 0) return;
  const bool fight = state.section == kSectionBoss || state.section == kSectionMidboss;
  // The fight branch always returns, so the lock-target bar below never draws in a boss or midboss
  // section. The bar is drawn only when LifeBarRight finds some life, and the seconds only when
  // they are not negative.
  if (fight && state.lifeBarsLeft >= 0 && state.stageIndex != kTutorialStage) {
    DrawTextFormattedWithFont(20, 20, kShared.White, state.popFont20, 0, "Enemy %d", state.lifeBarsLeft);
    int right = 0;
    if (LifeBarRight(state, actors[1].life, &right)) DrawRect(120, 20, right, 30, kShared.White, 1);
    if (state.attackTimeLeft >= 0) {
      DrawTextFormattedWithFont(720, 20, AttackTimeColour(state.attackTimeLeft), state.popFont20, 0, "%d",
                                state.attackTimeLeft);
    }
    return;
  }
  if (state.section != kSectionFirstRoad && state.section != kSectionSecondRoad) return;
  const Actor* target = ActorOrNull(actors, actors[0].lockTarget);
  if (target == nullptr) return;
  // On the roads the bar grows one pixel per life point from x 120; a target with life 300 ends at
  // x 420.
  DrawRect(120, 20, TruncToScreen(120.0f + target->life), 30, kShared.White, 1);
}

}  // namespace

bool CaptionRuleOn(const GameState& state, const ConfigRecord& liveConfig) {
  return state.playMode < 0 || liveConfig.replaySubtitles == 1;
}

int SlideInX(int timer, int settledX) { return timer >= 31 ? settledX + 20 * (timer - 30) : settledX; }

int AttackTimeColour(int secondsLeft) {
  if (secondsLeft < 10) return kShared.Red;
  if (secondsLeft < 20) return kShared.Violet;
  return kShared.Blue;
}

const char* LevelName(const GameState& state) {
  if (state.stageIndex == kTutorialStage) return "Tutorial";
  if (state.stageIndex == kExtraStage) return "Extra";
  if (state.stageIndex == kPhantasmStage) return "Phantasm";
  static const char* const kNames[4] = {"Easy", "Normal", "Hard", "Lunatic"};
  // A difficulty outside 0 to 3 gets an empty name.
  return state.difficulty >= 0 && state.difficulty < 4 ? kNames[state.difficulty] : "";
}

bool LifeBarRight(const GameState& state, float bossLife, int* right) {
  int total = 0;
  int later = 0;
  for (int i = 0; i < kBarEntries; ++i) {
    const int position = state.barStartPos + i;
    const int entry = SequenceEntry(state, position);
    // The walk stops at the first 0 entry, or at a negative entry after the first one. A negative
    // first entry still counts, using its negated slot.
    if (entry == 0 || (entry < 0 && i > 0)) break;
    const int life = SlotLife(state, state.section, entry < 0 ? -entry : entry);
    total += life;
    // Only positions after the running one add to `later`; the running attack's share comes from
    // bossLife itself.
    if (position > state.sequencePos) later += life;
  }
  // A total of zero or less returns false before the division.
  if (total <= 0) return false;
  // Example: three attacks of 1000 life each, bar and sequence both at position 0, bossLife 500.
  // Then later = 2000 and total = 3000, so the edge is 120 + 600 x 2500 / 3000 = 620.
  const float end = 120.0f + 600.0f * (bossLife + static_cast<float>(later)) / static_cast<float>(total);
  // A NaN or infinite bossLife makes the edge non-finite, and the bar is then not drawn.
  if (!std::isfinite(end)) return false;
  *right = TruncToScreen(end);
  return true;
}

float FpsCounter() {
  static int counter = 0;
  static int t0 = 0;
  static float rate = 0.0f;
  // The call that finds counter at 0 stores the start time. Later calls count up until the call
  // that finds 49, which measures and restarts the cycle; so one cycle spans 50 calls.
  if (counter == 0) {
    t0 = Milliseconds();
    counter += 1;
  } else if (counter == 49) {
    const int elapsed = MillisecondsBetween(t0, Milliseconds());
    counter = 0;
    // A run of frames that took no measurable time keeps the last rate.
    if (elapsed > 0) rate = 1000.0f / (static_cast<float>(elapsed) / 50.0f);
  } else {
    counter += 1;
  }
  return rate;
}

void DrawResultsAndPanel(GameState& state, Actor* actors) {
  DrawResultTexts(state);
  DrawBossLife(state, actors);
  // The score image fades in while actors[1].role is -1, after frame 50 of the boss section. Its
  // alpha is 5 x frame - 250: 5 at frame 51 and 255 at frame 101.
  if (state.section == kSectionBoss && actors[1].role == -1 && state.sectionFrame > 50) {
    SelectBlendMode(kBlendAlpha, 5 * state.sectionFrame - 250);
    BlitImage(0, 0, state.scoreImage, 1);
    SelectBlendMode(kBlendNone, 0);
  }
  const int white = kShared.White;
  DrawTextWithFont(650, 70, LevelName(state), white, state.font14, 0);
  DrawTextFormattedWithFont(600, 100, white, state.font14, 0, "Score:%09d", state.score);
  const KitHandle pop = state.popFont20;
  DrawTextFormattedWithFont(650, 200, white, pop, 0, "Player:%.0f", static_cast<double>(actors[0].life));
  DrawTextFormattedWithFont(650, 220, white, pop, 0, "Bomb:%d", state.bombs);
  DrawTextFormattedWithFont(650, 280, white, pop, 0, "Power:%d", state.power);
  DrawTextFormattedWithFont(650, 300, white, pop, 0, "Graze:%d", state.graze);
  DrawTextFormattedWithFont(650, 320, white, pop, 0, QV_CP932("点:%d"), state.pointItems);
  DrawTextFormattedWithFont(650, 560, white, pop, 0, "FPS:%.1f", static_cast<double>(FpsCounter()));
}

void DrawReplayCaptions(const GameState& state, const ConfigRecord& liveConfig, const CameraRecord& camera) {
  if (state.playMode < 0 || liveConfig.replaySubtitles != 1) return;
  const int white = kShared.White;
  // The caption is chosen from cameraTarget: -1, below 1000, or 1000 and up.
  const char* cameraName = camera.cameraTarget == -1    ? QV_CP932("自由カメラ")
                           : camera.cameraTarget < 1000 ? QV_CP932("視点カメラ")
                                                        : QV_CP932("注目カメラ");
  DrawTextWithFont(0, 560, cameraName, white, state.popFont20, 0);
  // The key help needs replayHelp to be exactly 1. Its nine lines are 24 pixels apart, starting at
  // y 300.
  if (liveConfig.replayHelp != 1) return;
  static const char* const kHelp[9] = {
      QV_CP932("上下左右移動:回転"), QV_CP932("前移動:ズームイン"), QV_CP932("後移動:ズームアウト"),
      QV_CP932("低速:左Z軸回転"),    QV_CP932("bomb:右Z軸回転"),    QV_CP932("Lock:カメラ対象変更"),
      QV_CP932("Shot:一時停止"),     QV_CP932("Zoom:カメラ変更"),   QV_CP932("Skip＋移動:自由カメラ時の移動"),
  };
  for (int k = 0; k < 9; ++k) DrawTextWithFont(10, 300 + 24 * k, kHelp[k], white, state.popFont20, 0);
}

void DrawTutorialPage(StageWork& work, const GameState& state) {
  if (state.stageIndex != kTutorialStage) return;
  const Vector3* pageState = StageWorkRecord(work, 3);
  const Vector3* pageNumber = StageWorkRecord(work, 4);
  // A NaN page state fails the test and hides the page along with the window.
  if (pageState == nullptr || pageNumber == nullptr || !(pageState->z >= -2.0f)) return;
  BlitImageStretched(80, 475, 720, 598, state.windowImage, 1);
  const float n = pageNumber->x;
  // A page number outside 0 to 39, or NaN, still draws the window but no text.
  if (!(n >= 0.0f && n < static_cast<float>(kTutorialPages))) return;
  const int page = static_cast<int>(n);
  for (int k = 0; k < kTutorialPageLines; ++k) {
    DrawTextWithFont(100, 480 + 20 * k, TutorialPageLine(page, k), kShared.White, state.font14, 0);
  }
}

void DrawReticle(const GameState& state, Actor* actors, const CameraRecord& camera) {
  const Actor* target = nullptr;
  KitHandle image = kNoHandle;
  // A held lock target wins over a catch candidate; each uses its own image.
  if (actors[0].lockTarget != -1) {
    target = ActorOrNull(actors, actors[0].lockTarget);
    image = state.lockImage;
  } else if (camera.lockCandidate != -1) {
    target = ActorOrNull(actors, camera.lockCandidate);
    image = state.catchImage;
  }
  if (target != nullptr) {
    const Vector3 p = WorldToScreen(target->position);
    // The reticle is drawn only when the projected depth lies strictly between 0 and 1.
    if (p.z > 0.0f && p.z < 1.0f) {
      SelectBlendMode(kBlendAlpha, 128);
      // The reticle turns pi/32 per section frame, one full turn every 64 frames.
      const double angle = state.sectionFrame * std::numbers::pi / 32.0;
      BlitImageRotated(TruncToScreen(p.x), TruncToScreen(p.y), state.moveSpeedFactor, angle, image, 1, 0);
    }
  }
  // The blend mode is reset even when nothing was drawn.
  SelectBlendMode(kBlendNone, 0);
}

void DrawViewTexts(const ConfigRecord& liveConfig) {
  DrawTextFormatted(0, 520, kShared.White, QV_CP932("視野角:%.1f"), static_cast<double>(liveConfig.fieldOfView));
  DrawTextFormatted(0, 540, kShared.White, QV_CP932("視差:%.2f"), static_cast<double>(liveConfig.parallax));
}

void DrawMissFlash(Actor* actors) {
  const Actor& player = actors[0];
  // The flash needs the player's role at -1 and a group-3 bullet array; the first bullet's handle
  // is the image.
  if (player.role != -1 || player.groupBullets[3] == nullptr) return;
  // The alpha falls as the timer rises: timer 0 gives 250, timer 50 gives 0.
  const float alpha = (50.0f - player.timer) * 5.0f;
  SelectBlendMode(kBlendAlpha, TruncToScreen(alpha));
  BlitImageStretched(0, 0, 800, 600, player.groupBullets[3][0].handle, 1);
  SelectBlendMode(kBlendNone, 0);
}

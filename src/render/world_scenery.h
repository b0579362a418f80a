// What the 3D drawing of one eye pass reads, the replay display options as
// the 3D drawing counts them, and the stage scenery drawn into the pass's
// WorldLayer before the DrawList: the arena and decor models with the
// stage's fog, the play-box edges and the line figures. After the banners
// the aim frame is drawn on the back buffer.
#pragma once

#include "core/game_state.h"
#include "core/save_records.h"
#include "objects/camera_record.h"
#include "objects/play_records.h"
#include "scripts/stage_script.h"

// One eye pass's inputs. The drawing reads them and changes no game state.
struct RenderView {
  GameState& state;
  StageWork& work;
  EffectSprite* sprites;  // the stage's 20 EffectSprites
  const ConfigRecord& stageConfig;
  const ConfigRecord& liveConfig;
  const CameraRecord& camera;
  Actor* actors;  // the stage's 200 Actors
  int pass;       // eye pass 0 or 1
};

// Replay display options: in live play every option counts as on. In a
// replay "stage, aim frame" counts only when exactly 1, the fog, the slow
// translucency and the hit effects whenever non-zero.
inline bool StageFrameShown(const GameState& s, const ConfigRecord& live) {
  return s.playMode < 0 || live.replayStageFrame == 1;
}
inline bool FogOptionOn(const GameState& s, const ConfigRecord& live) { return s.playMode < 0 || live.replayFog != 0; }
inline bool SlowTranslucentOn(const GameState& s, const ConfigRecord& live) {
  return s.playMode < 0 || live.replaySlowTranslucent != 0;
}
inline bool HitEffectsOn(const GameState& s, const ConfigRecord& live) {
  return s.playMode < 0 || live.replayHitEffect != 0;
}
// Fog enabled or disabled by the fog option.
void FogPerOption(const GameState& s, const ConfigRecord& live);
// Linear fog from 0 to `end`.
void SetFogEnd(float end);
// Whether a spell card runs (SpellBannerTimer above 0).
inline bool SpellCardRuns(const GameState& s) { return s.spellBannerTimer > 0; }
// The first fog end of the Phantasm boss section's spell cards: 300, except
// in AttackSlot 12 when the boss's first parameter is exactly 1.0; true
// when that short fog applies (Phantasm boss section, spell card running).
bool PhantasmShortFog(const GameState& s, const Actor* actors);
// Renders decor models first..last inclusive (empty slots draw nothing).
void DrawDecorModels(GameState& s, int first, int last);
// Corners of the stage's play box (the Phantasm box in stage index 7).
const Vector3* PlayBoxCorners(const GameState& s);

// Arena, decor, fog, box edges and line figures; ends with the fog per
// option at the DrawList's end distance and depth writing on.
void DrawScenery(const RenderView& view);

// The two aim squares in front of the player, on the back buffer after the
// banners; depth test off while drawing, then depth test on, depth write off.
void DrawAimFrame(const RenderView& view);
// A yellow square outline about centre C: the corners are k V turned about
// the axis A by pi/4, 3pi/4, 5pi/4 and 7pi/4.
void AimFrameSquare(Vector3 centre, Vector3 reference, Vector3 axis, float scale);

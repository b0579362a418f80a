// The frame renderer: called once per frame of a stage, last, after the
// DrawList has been sorted far to near (where the drawing is observed). It
// performs what of the frame's drawing reaches game state (the spell and bomb
// banner widths and the spell bonus flag, the defeat flashes' fade and
// growth, the dialogue advance, the tutorial page, the music caption
// counter), draws the 2D layer (banners, panel, captions, conversation,
// tutorial page, reticle, title card, music caption, view texts, miss flash),
// then paces the frame and presents it. The 3D world is drawn in one eye pass,
// or two for the red-cyan stereo view, into the stage's off-screen layers,
// which are composed onto the back buffer before the 2D layer; a run whose
// drawing the kit says no one observes leaves the world's own drawing out of
// those passes.
#pragma once

#include "core/save_records.h"
#include "objects/camera_record.h"
#include "objects/draw_list.h"
#include "objects/play_records.h"
#include "scripts/stage_script.h"

struct GameState;

// Set by holding O, cleared by holding U: while set the 3D world is not drawn
// and the back buffer keeps its last composed picture. A viewer key: it lives
// for the process and never reaches a replay.
extern int gHideWorldFlag;

// Stereo is on when the live parallax is above 0.05. Pass 0 is the right
// eye (shifted along +right, +1), pass 1 the left (-1); 0 without stereo.
bool StereoOn(const ConfigRecord& liveConfig);
float EyeShift(const ConfigRecord& liveConfig, int pass);

// The pass camera: clip planes 2..20000 (passes only), the view centre moved
// by the smoothed view offsets, the live field of view, the eye (third
// person: the camera eye moved by the offsets; first person: the camera
// target Actor's position) shifted by eyeShift x parallax along the right
// axis, looking at the camera's look-at point, and the light along the mono
// line of sight.
void SetUpPassCamera(const GameState& state, const ConfigRecord& liveConfig, const CameraRecord& camera,
                     const Actor* actors, float eyeShift, bool setClipPlanes);

void FrameRenderer(StageWork& work, EffectSprite* sprites, GameState& state, DrawList& drawList,
                   const ConfigRecord& stageConfig, ConfigRecord& liveConfig, CameraRecord& camera, Actor* actors);

// The frame without its pacing and present: the state part, the eye passes,
// the composition and the overlays (FrameRenderer is DrawFrame, then
// PaceAndPresent).
void DrawFrame(StageWork& work, EffectSprite* sprites, GameState& state, DrawList& drawList,
               const ConfigRecord& stageConfig, ConfigRecord& liveConfig, CameraRecord& camera, Actor* actors);

// The frame time in milliseconds: 34 in live play and at replay speed x1.0,
// 67 at x0.5, 0 (no wait) at x2.0 and MAX.
int FrameMilliseconds(const GameState& state, const ConfigRecord& liveConfig);

// Waits out the rest of the frame time since lastFrameTime (differences
// taken modulo 2^31), then stores the clock in lastFrameTime, switches
// depth writing on (the aim frame leaves it off) and presents.
void PaceAndPresent(GameState& state, const ConfigRecord& liveConfig);

// Whether the Skip binding is held in the frame's words: device 0 tests the
// PadWord, device 1 the ExtraWord, any other device counts as held.
bool SkipHeld(const ConfigRecord& config, int padWord, int extraWord);

// The per-frame dialogue driver: while a conversation runs in a fight
// section it restarts the entry timer at the section's start, accepts a Skip
// press, advances the line, draws the entry, and steps the window's opening.
void DriveDialogue(StageWork& work, GameState& state, const ConfigRecord& stageConfig);

// The tutorial page's state (stage index 8): Skip or the automatic advance
// closes the page on release and turns to the next one.
void DriveTutorialPage(StageWork& work, GameState& state, const ConfigRecord& stageConfig);

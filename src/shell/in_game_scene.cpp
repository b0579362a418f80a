/*
 * Plays one stage. It allocates the stage's actors, draw list and work records and sets the stage
 * up. It then runs attempts: each one begins with StageRestart and goes frame by frame through a
 * fixed order of passes until the outcome turns positive, the window closes, or the input pass
 * asks for a retry. After each attempt it pays the clear bonus and records the stage end, shows
 * the tally on a clear, and may offer the replay save dialog, whose answer can start another
 * attempt. ReleaseStage then frees the stage's models, sounds, images and fonts and blanks their
 * handles in GameState before the result is returned.
 */
#include "shell/in_game_scene.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include "core/cp932_text.h"
#include "core/game_state.h"
#include "core/stage_index.h"
#include "objects/actor_update.h"
#include "objects/bullet_arrays.h"
#include "objects/camera_controller.h"
#include "objects/collisions.h"
#include "objects/draw_list.h"
#include "objects/player_control.h"
#include "objects/player_shots.h"
#include "objects/sound_set.h"
#include "platform/kit_draw2d.h"
#include "platform/kit_font.h"
#include "platform/kit_image.h"
#include "platform/kit_model.h"
#include "platform/kit_sound.h"
#include "platform/kit_system.h"
#include "render/frame_renderer.h"
#include "shell/game_tick.h"
#include "shell/input_frame.h"
#include "shell/stage_end.h"
#include "stage/content_loader.h"
#include "stage/stage_controller.h"
#include "stage/stage_restart.h"
#include "stage/stage_setup.h"

namespace {

// The observer is stored as a pointer and read at every notification, so the object must stay
// alive for as long as it is installed.
const SceneObserver* gObserver = nullptr;

// Does nothing when no observer is installed or its afterPass is null, so scenes run the same with
// or without one.
void Notify(ScenePass pass) {
  if (gObserver != nullptr && gObserver->afterPass != nullptr) gObserver->afterPass(gObserver->context, pass);
}

using ViewCallback = void (*)(void*, const SceneView&);
// The pointer to member lets this one helper serve beforeFrame, afterFrame and stageEnd, each
// checked for null before the call.
void NotifyView(ViewCallback SceneObserver::*member, const SceneView& view) {
  if (gObserver != nullptr && gObserver->*member != nullptr) (gObserver->*member)(gObserver->context, view);
}

// Everything one stage owns, released when the scene returns.
struct StageObjects {
  // Created with value-initialized Actors in InGameScene and reset early in ReleaseStage, after
  // the bullet models that the actors' groups list have been destroyed.
  std::unique_ptr<Actor[]> actors;
  std::unique_ptr<DrawList> drawList;
  StageWork work;
  BulletArrayTable table;
  SoundSet sounds{};
  CameraRecord camera{};
  EffectSprite sprites[kEffectSpriteCount]{};
};

// The font handles made here are dropped again in ReleaseStage, which calls ResetFonts and then
// sets each handle to kNoHandle.
void MakeSceneFonts(GameState& state) {
  const char* popFace = QV_CP932("HG創英角ﾎﾟｯﾌﾟ体");
  state.popFont20 = MakeFont(popFace, 20, 3, 3);
  state.popFont14 = MakeFont(popFace, 14, 1, 3);
  state.defaultFont = MakeFont(nullptr, -1, -1, 3);
}

// Copies the key bindings into work records 1 to 3 as floats so the tutorial's script can read
// them. Each missing record is skipped, and record 3 keeps its x and z because only y receives the
// turn mode.
void TutorialBindings(StageWork& work, const ConfigRecord& config) {
  if (Vector3* e1 = StageWorkRecord(work, 1)) {
    *e1 = Vector3{static_cast<float>(config.aimingKey), static_cast<float>(config.forwardKey),
                  static_cast<float>(config.backKey)};
  }
  if (Vector3* e2 = StageWorkRecord(work, 2)) {
    *e2 = Vector3{static_cast<float>(config.skipKey), static_cast<float>(config.lockKey),
                  static_cast<float>(config.zoomKey)};
  }
  if (Vector3* e3 = StageWorkRecord(work, 3)) e3->y = static_cast<float>(config.turnMode);
}

// Restarts music that has stopped. For playMode above -3, only the stage music is kept alive, and
// only on the first road section or in the tutorial. Otherwise the midboss section keeps the stage
// music (the boss music in Phantasm), and any other section keeps the boss music (the second boss
// music in Phantasm).
void MusicKeepAlive(const GameState& state) {
  if (state.playMode > -3) {
    const bool roadMusic = state.section == kSectionFirstRoad || state.stageIndex == kTutorialStage;
    if (IsSoundPlaying(state.stageBgm) != 1 && roadMusic) {
      StartSound(state.stageBgm, 3, 1);
    }
    return;
  }
  const bool phantasm = state.stageIndex == kPhantasmStage;
  const KitHandle track = state.section == kSectionMidboss ? (phantasm ? state.bossBgm : state.stageBgm)
                                                           : (phantasm ? state.bossBgm2 : state.bossBgm);
  if (IsSoundPlaying(track) != 1) StartSound(track, 3, 1);
}

// Leaves kNoHandle behind so the field no longer names the destroyed model.
void DestroyAndClear(KitHandle& model) {
  DestroyModel(model);
  model = kNoHandle;
}

// Each bullet's model handle is read from its group and destroyed before the bullet arrays and
// actors are freed. After that come the stage models, sounds, render targets, fonts and images,
// and every GameState handle is blanked so the next scene starts without stale handles.
void ReleaseStage(GameState& state, StageObjects& stage) {
  Actor* actors = stage.actors.get();
  for (int i = 0; i < kActorCount; ++i) {
    Actor& a = actors[i];
    if (a.model >= 0) DestroyModel(a.model);
    for (int g = 0; g < kGroupCount; ++g) {
      const int type = a.groupType[g];
      if (a.groupBullets[g] == nullptr) continue;
      for (int k = 0; k < a.groupCapacity[g]; ++k) {
        const KitHandle h = a.groupBullets[g][k].handle;
        // Model beams only destroy the model. Image beams and model groups also free the collision
        // first, and any other group type destroys nothing here.
        if (type == kGroupModelBeams) {
          DestroyModel(h);
        } else if (type == kGroupImageBeams || type == kGroupModels) {
          FreeModelCollision(h, -1);
          DestroyModel(h);
        }
      }
    }
  }
  // Swapping with an empty vector releases the capacity too, which clear() would keep.
  for (auto& array : stage.table.arrays) std::vector<Bullet>().swap(array);
  for (KitHandle& m : state.stageModels) DestroyAndClear(m);
  DestroyAndClear(state.ballModel);
  for (KitHandle& m : state.wallModels) DestroyAndClear(m);
  // The Phantasm models are only released when this stage is Phantasm.
  if (state.stageIndex == kPhantasmStage) {
    for (KitHandle& m : state.phantasmModels) DestroyAndClear(m);
  }
  stage.actors.reset();
  stage.drawList.reset();
  std::vector<Vector3>().swap(stage.work.records);
  DestroyAndClear(state.arenaModel);

  for (KitHandle* music : {&state.stageBgm, &state.bossBgm, &state.bossBgm2}) {
    ReleaseSound(*music);
    *music = kNoHandle;
  }
  for (KitHandle& s : stage.sounds.entries) {
    ReleaseSound(s);
    s = kNoHandle;
  }
  for (KitHandle& screen : state.renderScreens) {
    ReleaseRenderTarget(screen);
    screen = kNoHandle;
  }
  ResetFonts();
  for (KitHandle& f : state.bannerFonts) f = kNoHandle;
  state.popFont20 = state.font14 = state.popFont14 = state.defaultFont = kNoHandle;
  state.bossDialogue.font = state.midbossDialogue.font = kNoHandle;
  // Images are released in bulk, so the handles below only need blanking.
  ReleaseAllImages();
  for (KitHandle* image : {&state.enemyAuraImage, &state.scoreImage, &state.windowImage, &state.catchImage,
                           &state.lockImage, &state.spellImage, &state.bombImage, &state.playerImageA,
                           &state.playerImageB, &state.stageLogoImage, &state.controlPanelS}) {
    *image = kNoHandle;
  }
  for (KitHandle& h : state.playerFaces) h = kNoHandle;
  for (KitHandle& h : state.bossFaces) h = kNoHandle;
  for (KitHandle& h : state.replayPanelImages) h = kNoHandle;
  for (KitHandle& h : state.replayPanelOnImages) h = kNoHandle;
  for (KitHandle& h : state.stereoImages) h = kNoHandle;
  for (KitHandle& h : state.controlPanelImages) h = kNoHandle;
  for (KitHandle& h : state.controlPanelOnImages) h = kNoHandle;
  SetClearColor(0, 0, 0);
  WaitMilliseconds(500);
  SetVsyncWait(1);
}

// The scene's result: the score when the run goes on, else 0.
int SceneResult(const GameState& state, bool closed) {
  if (closed) return 0;
  if (state.playMode == kPlayStagePractice) {
    return (state.gameOutcome == kOutcomeCleared || state.gameOutcome == kOutcomeGameOver) ? state.score : 0;
  }
  if (state.playMode <= -3 || state.gameOutcome != kOutcomeCleared) return 0;
  return state.stageIndex >= kStage1 && !IsRunsLastStage(state) ? state.score : 0;
}

}  // namespace

// Takes effect at the next notification, including one inside a running scene.
void SetSceneObserver(const SceneObserver* observer) { gObserver = observer; }

int InGameScene(ReplayHeader& header, ReplayInputBuffer& buffer, ConfigRecord stageConfig, ConfigRecord& liveConfig,
                GameState& state, ReplayList& replays, std::int32_t (&bulletPoolSizes)[kGroupCount], int firstIndex,
                int replayCount) {
  const KitHandle loading = LoadImageFile("image/ND.png");
  StageObjects stage;
  // The work area's size depends on the stage index.
  const bool workAllocated = AllocateStageWork(stage.work, static_cast<std::size_t>(StageWorkSize(state.stageIndex)));
  stage.drawList.reset(new (std::nothrow) DrawList());
  // With nothrow, a failed allocation gives null instead of throwing, and the check below catches
  // it.
  stage.actors.reset(new (std::nothrow) Actor[kActorCount]());
  // Without its work area, draw list or actors no stage can run: the process
  // ends at once, as it does without memory for the stage's work.
  if (!workAllocated || !stage.drawList || !stage.actors) std::exit(0);
  stage.drawList->count = 0;
  Actor* actors = stage.actors.get();
  DrawList& drawList = *stage.drawList;
  MakeSceneFonts(state);
  ClearTarget();
  BlitImage(520, 230, loading, 1);
  PresentFrame();
  // The tutorial always sets cheatFlag, whatever the config says.
  state.cheatFlag = (stageConfig.cheat == 1 || state.stageIndex == kTutorialStage) ? 1 : 0;
  // Multisampling is only requested while StageSetup runs and is switched off right after it.
  if (stageConfig.fsaa == 1) SetTargetMultisample(4, 8);
  StageSetup(state, bulletPoolSizes, stage.table, header, stage.sounds, stage.sprites, actors);
  SetTargetMultisample(0, 0);
  if (state.stageIndex == kTutorialStage) TutorialBindings(stage.work, stageConfig);

  // Holds pointers into `stage` and the caller's objects, all of which outlive the attempt loop.
  const InputFrameArgs input{&stage.work,   &state,        firstIndex, &stageConfig, &liveConfig,
                             &stage.sounds, &stage.camera, &buffer,    actors};
  bool closed = false;
  int attempt = 0;
  for (;;) {
    // Runs before every attempt, including the first, so a retry starts from a reset stage.
    StageRestart(stage.sprites, stage.camera, state, header, stage.work, actors, liveConfig);
    const SceneView view{&state, actors, stage.sprites, &stage.camera, &stage.work, attempt};
    bool retry = false;
    // A close before the first frame skips the frame loop, but the stage-end steps below still
    // run.
    if (PumpMessages() == -1) closed = true;
    while (!closed) {
      NotifyView(&SceneObserver::beforeFrame, view);
      GameTick(stage.work, stage.sounds, state, stageConfig, stage.camera, stage.sprites, actors);
      Notify(ScenePass::GameTick);
      // A return of 1 means the pause menu asked for a retry. The InputFrame notification still
      // fires, but the rest of the frame is skipped.
      if (InputFrame(input) == 1) {
        Notify(ScenePass::InputFrame);
        retry = true;
        break;
      }
      Notify(ScenePass::InputFrame);
      // While frame stop is nonzero, the stage script does not advance.
      if (state.frameStop == 0) {
        StageController(state, actors, stage.sprites, stage.work, stage.sounds);
        Notify(ScenePass::StageController);
      }
      PlayerShotAndBomb(stage.camera, stage.sprites, state, stage.sounds, stageConfig, actors,
                        KeptGroupsOf(state.stageIndex));
      Notify(ScenePass::PlayerShotAndBomb);
      PlayerControl(stage.camera, actors, state, stageConfig, stage.sounds);
      Notify(ScenePass::PlayerControl);
      // The DrawList serves the world's drawing, and the defeat flashes play
      // reads back from it: a frame that no one observes lists the player's
      // entries only and leaves the list unsorted.
      const bool worldListed = IsDrawingObserved();
      ActorUpdate(state, stage.sprites, actors, drawList, worldListed ? DrawListing::kWhole : DrawListing::kPlayerOnly,
                  stage.camera, &stage.sounds);
      Notify(ScenePass::ActorUpdate);
      // While frozen, no collisions are tested.
      if (state.freeze == 0) {
        CollisionPass(stage.sounds, stage.work, state, actors);
        Notify(ScenePass::CollisionPass);
      }
      CameraController(state, stage.camera, stageConfig, liveConfig, actors);
      Notify(ScenePass::CameraController);
      if (worldListed) SortDrawList(drawList);
      Notify(ScenePass::DrawListSort);
      // Pumping before rendering lets a close skip drawing the frame.
      const int pump = PumpMessages();
      Notify(ScenePass::MessagePump);
      if (pump == -1) {
        closed = true;
        break;
      }
      FrameRenderer(stage.work, stage.sprites, state, drawList, stageConfig, liveConfig, stage.camera, actors);
      Notify(ScenePass::FrameRenderer);
      MusicKeepAlive(state);
      Notify(ScenePass::MusicKeepAlive);
      NotifyView(&SceneObserver::afterFrame, view);
      // A positive outcome ends the attempt only after the frame has been drawn and observed.
      if (state.gameOutcome > 0) break;
      if (PumpMessages() == -1) {
        closed = true;
        break;
      }
    }

    NotifyView(&SceneObserver::stageEnd, view);
    // These stage-end steps run on every exit from the frame loop, including a close or a retry.
    // The tally, however, is shown only on a clear when the window stayed open.
    PayClearBonus(state, stageConfig, stage.sounds, actors);
    RecordStageEnd(state, header, firstIndex, actors);
    if (state.gameOutcome == kOutcomeCleared && !closed) ClearTally(state, stageConfig, actors);
    SetVsyncWait(1);
    // The dialog's answer may itself ask for a retry, which loops back to StageRestart with the
    // attempt count raised.
    if (!retry && !closed && SaveDialogDue(state)) {
      retry = ReplaySaveDialog(state, header, buffer, stageConfig, replays, replayCount, stage.sounds,
                               ReplayStagesWhenCutShort(header, firstIndex, state.frameIndex));
    }
    if (!retry) break;
    attempt += 1;
  }

  // The result and the ending decision are taken before ReleaseStage blanks GameState's handles,
  // and the ending plays only after everything is released.
  const int result = SceneResult(state, closed);
  const bool ending = !closed && ClearedFinalStage(state);
  ReleaseStage(state, stage);
  if (ending) EndingSequence(state);
  return result;
}

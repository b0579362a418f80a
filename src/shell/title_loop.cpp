// Start-up, the title loop and shut-down.
#include "shell/title_loop.h"

#include <cstdlib>
#include <new>

#include "platform/kit_3d.h"
#include "platform/kit_draw2d.h"
#include "platform/kit_files.h"
#include "platform/kit_font.h"
#include "platform/kit_image.h"
#include "platform/kit_input.h"
#include "platform/kit_keys.h"
#include "platform/kit_model.h"
#include "platform/kit_sound.h"
#include "platform/kit_system.h"
#include "platform/kit_text_encoding.h"
#include "shell/bullet_pool_sizes.h"
#include "shell/window_title.h"

namespace {

// Ten more keyboard keys on pad 1's bits: both Shift keys, 1-4, E, R, F, V.
struct ExtraKey {
  int bit;
  int scanCode;
};
// Each entry maps one key to its own bit above pad 1's other bits, from 0x4000 up to 0x800000.
constexpr ExtraKey kExtraKeys[10] = {
    {0x4000, kKeyLeftShift}, {0x8000, kKeyRightShift}, {0x10000, kKey1},  {0x20000, kKey2},  {0x40000, kKey3},
    {0x80000, kKey4},        {0x100000, kKeyE},        {0x200000, kKeyR}, {0x400000, kKeyF}, {0x800000, kKeyV},
};

// The splash stays at least this long, counting the time spent loading behind it.
constexpr int kSplashMilliseconds = 2000;

}  // namespace

const char* ArchiveKeySetting() {
  const char* key = std::getenv("QV_ARCHIVE_KEY");
  // Returns getenv's pointer directly, without a copy.
  return key != nullptr ? key : "VOXT";
}

TitleContext MakeTitleContext(GameSession& session) {
  // The context points into the session, but it takes replayCount by value, so it must be rebuilt
  // after anything changes the count.
  return TitleContext{&session.menu,       &session.config, &gGlobalScoreBlock, session.replays.get(),
                      session.replayCount, &session.images, &session.sounds};
}

bool PrepareSession(GameSession& session) {
  session.config = ConfigRecord{};
  session.startClock = std::time(nullptr);
  // nothrow allocations yield null on failure; all four are checked together below.
  session.header.reset(new (std::nothrow) ReplayHeader());
  session.buffer.reset(new (std::nothrow) ReplayInputBuffer());
  session.state.reset(new (std::nothrow) GameState());
  session.replays.reset(new (std::nothrow) ReplayList());
  if (!session.header || !session.buffer || !session.state || !session.replays) return false;
  ReplayStageRecord& first = session.header->stageRecords[0];
  first.firstIndex = 0;
  // Runs before LoadSettingsAndScores in RunGame, so the first record gets the default lives and
  // bombs, not the loaded ones.
  first.lives = session.config.lives;
  first.bombs = session.config.bombs;
  // -1 marks each stage as not reached.
  for (ReplayStageRecord& record : session.header->stageRecords) record.endScore = -1;
  ClearTitleResources(session.images);
  return true;
}

bool StartTitle(GameSession& session) {
  SetArchiveKey(ArchiveKeySetting());
  SetMmdPhysicsMode(1);
  KitHandle splash = LoadImageFile("image/op.png");
  SetDepthTest3D(1);
  SetFaceCulling(1);
  SelectDrawTarget(kBackBuffer);
  SelectTextureFilter(1);
  // The clock starts before the first frame is drawn, so the wait below counts from the moment the
  // splash appears.
  const int splashStart = Milliseconds();
  ClearTarget();
  BlitImage(0, 0, splash, 1);
  PresentFrame();
  for (const ExtraKey& key : kExtraKeys) MapKeyToPadBit(key.bit, key.scanCode);

  LoadTitleResources(session.images);
  ResetGameState(*session.state);
  session.replayCount = ListReplays(*session.replays);
  gMotionScale = 1.0f;
  ResetBulletPoolSizes(session.bulletPoolSizes);
  session.menu = TitleMenu{};

  TitleSounds& sounds = session.sounds;
  sounds.confirm = LoadSoundFile("Se/A.wav", 3);
  sounds.cancel = LoadSoundFile("Se/B.wav", 3);
  sounds.shift = LoadSoundFile("Se/shift.wav", 3);
  sounds.music = LoadSoundFile("Bgm/title.mp3", 3);
  for (KitHandle se : {sounds.confirm, sounds.cancel, sounds.shift}) SetSoundLevel(se, session.config.seVolume);
  SetLoopStart(sounds.music, 0);
  SetSoundLevel(sounds.music, session.config.bgmVolume);
  StartSound(sounds.music, kPlayLoop, 1);

  const int elapsed = MillisecondsBetween(splashStart, Milliseconds());
  // If loading took 1500 ms, this waits 500 more. A non-zero result from the wait ends start-up as
  // a closed window.
  if (elapsed < kSplashMilliseconds && WaitMilliseconds(kSplashMilliseconds - elapsed) != 0) return false;
  ReleaseImage(splash);
  splash = kNoHandle;
  return PumpMessages() != -1;
}

bool TitlePass(GameSession& session) {
  TitleMenu& menu = session.menu;
  StepFade(menu);
  menu.passCounter += 1;
  StepTitleCounter(menu);
  StepTitleSlides(menu);
  SpellPageSlide(MakeTitleContext(session));
  // A launch runs once the title counter is back at 0, except spell practice, which starts at
  // once.
  if (menu.launchKind != kLaunchNone && (menu.titleCounter == 0 || menu.launchKind == kLaunchSpellPractice)) {
    PlayLaunch(session);
  }
  // Built after PlayLaunch, which can change the session's replay count.
  const TitleContext ctx = MakeTitleContext(session);
  const int pad = PadBits();
  // heldFlag is reset as soon as no direction is held.
  if ((pad & kPadDirections) == 0) menu.heldFlag = false;
  // Input is handled only while the menu delay is not running.
  if (!StepMenuDelay(menu.delay, menu.inputDelay, pad, Milliseconds())) {
    const bool fading = menu.fadeValue >= kFadeStart;
    // While the fade is on, the screen logic still steps but sees no buttons.
    TitleScreenLogic(ctx, fading ? 0 : pad);
    // Quit returns before drawing, so no further frame is presented.
    if (menu.quitRequested) return false;
  }
  TakeRecordsNotSavedNotice(menu);
  ClearTarget();
  DrawTitleMenu(ctx);
  MouseWheelDelta();
  PresentFrame();
  return PumpMessages() != -1;
}

void QuitGame(GameSession& session) {
  SaveSettingsAndScores(session.config, gGlobalScoreBlock);
  // The header and buffer are freed before the kit stops; the state and replay list go with the
  // session.
  session.header.reset();
  session.buffer.reset();
  ResetFonts();
  StopKit();
}

int RunGame(StageSceneFunction scene) {
  // A write past the file-size limit fails as on a full disk, whether it is
  // the kit's log, a settings file or a replay.
  FailWritesPastFileSizeLimit();
  SetWindowTitle(Cp932FromUtf8(kWindowTitleUtf8).c_str());
  // 800 by 600 is the coordinate space that all title drawing assumes.
  SetScreenMode(800, 600, 32, 60);
  SetWindowIconResource(101);
  GameSession session;
  session.scene = scene;
  // Allocation fails before the kit starts, so 0 is returned without the quit path.
  if (!PrepareSession(session)) return 0;
  LoadSettingsAndScores(session.config, gGlobalScoreBlock);
  // Screen mode 1 selects full screen; any other value is windowed.
  SetWindowed(session.config.screenMode == 1 ? 0 : 1);
  KeepFpuPrecision(1);
  if (StartKit() < 0) return -1;
  if (StartTitle(session)) {
    // Each pass draws one frame, until TitlePass reports quit or a closed window.
    while (TitlePass(session)) {
    }
  }
  QuitGame(session);
  return 0;
}

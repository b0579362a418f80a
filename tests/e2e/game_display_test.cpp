// The real game drawn by the SDL2/OpenGL backend (under Xvfb) with the
// stand-in set: scripted input from the title to the third stage, the
// screen at fixed frames compared with committed references (halved to
// 400 x 300, within a small per-channel tolerance), and enemies and bullets
// seen in the play area. The backend is the real one with its input, clock
// and window close taken over by the script: the clock moves 16 ms a frame,
// so the frames are the same on any machine. Run with
// QV_UPDATE_REFERENCES=1 to write the references anew after a deliberate
// change, and review them before committing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

#include "e2e/game_session.h"
#include "objects/model_visibility.h"
#include "objects/play_records.h"
#include "platform/display_fixture.h"
#include "platform/image_fixtures.h"
#include "platform/kit.h"
#include "platform/kit_3d.h"
#include "platform/kit_backend.h"
#include "platform/kit_image_decode.h"
#include "platform/sdlgl/sdlgl_backend.h"

namespace {

constexpr int kTolerance = 12;
constexpr int kFrameMilliseconds = 16;

// The title menu with its items, and two moments of the third stage.
constexpr int kTitleFrame = 250;
constexpr int kStageFrames[] = {240, 480};
constexpr int kRunFrames = 481;

struct ScriptedDisplay {
  const KitBackend* real = nullptr;
  KitBackend backend{};
  KitInputOps input{};
  int presents = 0;
  uint64_t clock = 1000;
  bool closed = false;
  int captureAsStageFrame = 0;  // the stage frame the next present shows, when it is captured
  std::map<std::string, CapturedPixels> captures;
  // Per captured stage frame, where the enemies whose models are shown
  // stand on the screen (pixels).
  std::map<int, std::vector<Vector3>> enemiesOnScreen;
};

ScriptedDisplay& Display() {
  static ScriptedDisplay d;
  return d;
}

void Capture(const std::string& name) {
  CapturedPixels frame;
  ASSERT_TRUE(Display().real->capturePixels(&frame));
  Display().captures[name] = std::move(frame);
}

int Pump() {
  const int result = Display().real->pumpMessages();
  return Display().closed ? -1 : result;
}
uint64_t Clock() { return Display().clock; }
void Sleep(int ms) { Display().clock += static_cast<uint64_t>(ms > 0 ? ms : 0); }
void Present(bool) {
  ScriptedDisplay& d = Display();
  d.presents += 1;
  // The GL driver is loaded by now: keep it loaded, so the leak checker can
  // name its own allocations at exit.
  if (d.presents == 1) PinLoadedLibraries();
  if (d.presents > kGiveUpFrame) d.closed = true;
  if (d.presents == kTitleFrame) Capture("title");
  if (d.captureAsStageFrame > 0) Capture("stage_" + std::to_string(d.captureAsStageFrame));
  d.captureAsStageFrame = 0;
  d.real->present(false);
  d.clock += kFrameMilliseconds;
}
bool KeyDown(int scanCode) { return MenuScriptHolds(scanCode, Display().presents); }
int NoButtons() { return 0; }
void NoStick(int* x, int* y) {
  *x = 0;
  *y = 0;
}
void NoMouse(int* x, int* y) {
  *x = 0;
  *y = 0;
}

// The real SDL2/OpenGL backend with the script's input, clock and close.
const KitBackend& ScriptedSdlGl() {
  ScriptedDisplay& d = Display();
  d.real = &SdlGlBackend();
  d.backend = *d.real;
  d.input = KitInputOps{KeyDown, NoButtons, NoStick, NoButtons, NoMouse, NoButtons};
  d.backend.input = &d.input;
  d.backend.pumpMessages = Pump;
  d.backend.milliseconds = Clock;
  d.backend.sleep = Sleep;
  d.backend.present = Present;
  return d.backend;
}

void CompareWithReference(const std::string& name, const RgbaPicture& actual) {
  ExpectMatchesReference(QV_REFERENCE_DIR, name, actual, kTolerance);
}

// The screen points of the enemies (every Actor after the player and the
// boss slot) whose models are shown, in front of the camera and inside the
// play area.
constexpr int kPlayAreaRight = 580;
constexpr int kPlayAreaBottom = 500;
std::vector<Vector3> EnemiesOnScreen(const SceneView& view) {
  std::vector<Vector3> points;
  for (int i = 2; i < kActorCount; ++i) {
    if (!ActorModelShown(view.actors[i])) continue;
    const Vector3 p = WorldToScreen(view.actors[i].position);
    const bool inside = p.x >= 8.0f && p.y >= 8.0f && p.x < kPlayAreaRight - 8 && p.y < kPlayAreaBottom - 8;
    if (inside && p.z > 0.0f && p.z < 1.0f) points.push_back(p);
  }
  return points;
}

int Channel(uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 255u); }

// A stand-in bullet's white core.
bool IsWhite(uint32_t pixel) {
  return Channel(pixel, 16) >= 250 && Channel(pixel, 8) >= 250 && Channel(pixel, 0) >= 250;
}

// Unlike the ground colour behind everything (the stage's own clear and fog
// colour): far enemies fade towards it in the fog, but keep their own tone.
bool UnlikeGround(uint32_t pixel, uint32_t ground) {
  int distance = 0;
  for (int shift : {16, 8, 0}) distance = std::max(distance, std::abs(Channel(pixel, shift) - Channel(ground, shift)));
  return distance >= 40;
}

// The commonest colour of the play area: what lies behind everything.
uint32_t GroundColour(const CapturedPixels& frame) {
  std::map<uint32_t, int> counts;
  for (int y = 0; y < kPlayAreaBottom; y += 2) {
    for (int x = 0; x < kPlayAreaRight; x += 2)
      counts[frame.pixels[static_cast<size_t>(y) * frame.width + x] & 0xFFFFFFu] += 1;
  }
  return std::max_element(counts.begin(), counts.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

// Bullets: white disc cores in the play area. Enemies: at least half of the
// shown enemies in view stand on pixels unlike the ground (their stand-in
// boxes).
void ExpectEnemiesAndBullets(int stageFrame) {
  const CapturedPixels& frame = Display().captures["stage_" + std::to_string(stageFrame)];
  ASSERT_EQ(frame.width, 800);
  const auto at = [&](int x, int y) { return frame.pixels[static_cast<size_t>(y) * frame.width + x]; };
  int white = 0;
  for (int y = 0; y < kPlayAreaBottom; ++y) {
    for (int x = 0; x < kPlayAreaRight; ++x) white += IsWhite(at(x, y));
  }
  EXPECT_GE(white, 100) << "bullet cores at stage frame " << stageFrame;

  const std::vector<Vector3>& enemies = Display().enemiesOnScreen[stageFrame];
  ASSERT_FALSE(enemies.empty()) << "no enemy in view at stage frame " << stageFrame;
  const uint32_t ground = GroundColour(frame);
  int seen = 0;
  for (const Vector3& p : enemies) {
    bool drawn = false;
    for (int dy = -2; dy <= 2 && !drawn; ++dy) {
      for (int dx = -2; dx <= 2 && !drawn; ++dx) {
        drawn = UnlikeGround(at(static_cast<int>(p.x) + dx, static_cast<int>(p.y) + dy), ground);
      }
    }
    seen += drawn;
  }
  EXPECT_GE(2 * seen, static_cast<int>(enemies.size()))
      << seen << " seen of " << enemies.size() << " enemies in view at stage frame " << stageFrame << ", ground "
      << std::hex << ground;
}

// WCAG 2 relative luminance of a captured pixel, and its contrast with white.
double Linear(int channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double ContrastWithWhite(uint32_t pixel) {
  const double l =
      0.2126 * Linear(Channel(pixel, 16)) + 0.7152 * Linear(Channel(pixel, 8)) + 0.0722 * Linear(Channel(pixel, 0));
  return 1.05 / (l + 0.05);
}

// What lies behind the white life bar (the band it is drawn in across the
// top) and behind the HUD's texts (the column on the right) reads dark
// enough for them: the typical pixel there (the median by contrast, the
// white bar, texts and bullet cores left out) gives white a contrast of at
// least 4.5 to 1.
void ExpectDarkBehindTheHud(int stageFrame) {
  const CapturedPixels& frame = Display().captures["stage_" + std::to_string(stageFrame)];
  const struct {
    const char* name;
    int left, top, right, bottom;
  } regions[] = {{"life bar", 120, 14, 720, 36}, {"HUD", 640, 60, 790, 320}};
  for (const auto& r : regions) {
    std::vector<double> contrasts;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) {
        const uint32_t pixel = frame.pixels[static_cast<size_t>(y) * frame.width + x];
        if (!IsWhite(pixel)) contrasts.push_back(ContrastWithWhite(pixel));
      }
    }
    ASSERT_GT(contrasts.size(), 100u) << r.name;
    std::nth_element(contrasts.begin(), contrasts.begin() + contrasts.size() / 2, contrasts.end());
    EXPECT_GE(contrasts[contrasts.size() / 2], 4.5) << "behind the " << r.name << " at stage frame " << stageFrame;
  }
}

// One run of the game for every check (a run costs seconds of software
// drawing): it reaches the stage finding every file, its frames match their
// references, enemies and bullets show in the play area, and the ground
// behind the life bar and the HUD is dark.
TEST(GameDisplay, TitleToStageWithTheStandInSet) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display (the test command runs these under Xvfb)";
  ASSERT_TRUE(SelectKitBackend(ScriptedSdlGl()));
  const GameRunHooks hooks{[] { return Display().presents; }, [] { Display().closed = true; },
                           [](int frame, const SceneView& view) {
                             for (int f : kStageFrames) {
                               if (frame + 1 == f) Display().captureAsStageFrame = f;
                               if (frame == f) Display().enemiesOnScreen[f] = EnemiesOnScreen(view);
                             }
                           }};
  const GameRunRecord record = RunScriptedGame(LooseSetDirectory(), kRunFrames, hooks);
  ASSERT_EQ(record.stageIndex, kPlayedStage);
  EXPECT_EQ(record.hashes.size(), static_cast<size_t>(kRunFrames));
  ASSERT_EQ(Display().captures.size(), 1 + std::size(kStageFrames));
  const std::vector<std::string> failures = AssetFailureLines(LooseSetDirectory());
  EXPECT_TRUE(failures.empty()) << failures.size() << " failures, the first: " << failures.front();

  for (const auto& [name, frame] : Display().captures) {
    ASSERT_EQ(frame.width, 800);
    ASSERT_EQ(frame.height, 600);
    CompareWithReference("game_" + name, HalvedCapture(frame));
  }
  for (int f : kStageFrames) {
    ExpectEnemiesAndBullets(f);
    ExpectDarkBehindTheHud(f);
  }
}

}  // namespace

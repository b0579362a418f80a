// The real game drawn by the SDL2/OpenGL backend (under Xvfb) with the
// stand-in set: scripted input from the title to the third stage, the
// screen at fixed frames compared with committed references (halved to
// 400 x 300, within a small per-channel tolerance), and enemies and bullets
// seen in the play area; other tours through the menus, a spell card, the
// tutorial and the pause menu measure how every text the game draws reads
// on its screen. The backend is the real one with its input, clock
// and window close taken over by the script: the clock moves 16 ms a frame,
// so the frames are the same on any machine. Run with
// QV_UPDATE_REFERENCES=1 to write the references anew after a deliberate
// change, and review them before committing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>

#include "core/game_state.h"
#include "core/stage_index.h"
#include "e2e/contrast.h"
#include "e2e/game_session.h"
#include "objects/model_visibility.h"
#include "objects/play_records.h"
#include "platform/display_fixture.h"
#include "platform/image_fixtures.h"
#include "platform/kit.h"
#include "platform/kit_3d.h"
#include "platform/kit_backend.h"
#include "platform/kit_call_log.h"
#include "platform/kit_image_decode.h"
#include "platform/kit_keys.h"
#include "platform/sdlgl/sdlgl_backend.h"

namespace {

constexpr int kTolerance = 12;
constexpr int kFrameMilliseconds = 16;

// The title menu with its items, and two moments of the third stage.
constexpr int kTitleFrame = 250;
constexpr int kStageFrames[] = {240, 480};
constexpr int kRunFrames = 481;
// The shot-type choice on the character panel, settled.
constexpr int kShotTypeFrame = 570;

// A text the game drew in a measured frame: what the log says of it, the
// pixels its glyphs cover, and those pixels just before the text was drawn,
// just after, and in the finished frame.
struct DrawnText {
  std::string text;     // UTF-8
  unsigned colour = 0;  // 0xRRGGBB
  int x = 0;
  int y = 0;
  std::vector<size_t> pixels;  // indexes into the frame
  std::vector<uint32_t> before, after, finished;
};

struct ScriptedDisplay {
  const KitBackend* real = nullptr;
  KitBackend backend{};
  KitInputOps input{};
  KitDrawOps draw{};
  // The keys held at a presented frame; the menu script unless a test sets
  // its own.
  std::function<bool(int scanCode, int frame)> keys;
  // The frames (by their present count) whose texts are measured, and
  // the texts drawn in each.
  std::set<int> measuredFrames;
  std::map<int, std::vector<DrawnText>> texts;
  bool measuring = false;
  size_t logLinesSeen = 0;
  bool textOpen = false;
  uint32_t openSurface = 0;
  std::vector<DrawnText> frameTexts;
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

// The pixels of a capture at the given indexes.
std::vector<uint32_t> PixelsAt(const std::vector<size_t>& indexes) {
  CapturedPixels frame;
  std::vector<uint32_t> out;
  if (!Display().real->capturePixels(&frame)) return out;
  out.reserve(indexes.size());
  for (size_t i : indexes) out.push_back(i < frame.pixels.size() ? frame.pixels[i] : 0u);
  return out;
}

// The text being drawn is complete once anything else is drawn: what it
// changed is read then.
void CloseText() {
  ScriptedDisplay& d = Display();
  if (!d.textOpen) return;
  d.textOpen = false;
  d.frameTexts.back().after = PixelsAt(d.frameTexts.back().pixels);
}

// A call-log line of a drawn text: "DrawTextWithFont x y rrggbb blend
// parameter font text".
void OpenText(const std::string& line, const SpriteQuad* quads, int count) {
  DrawnText t;
  int consumed = 0;
  if (std::sscanf(line.c_str(), "%*s %d %d %x %*d %*d %*d %n", &t.x, &t.y, &t.colour, &consumed) < 3) return;
  t.text = line.substr(static_cast<size_t>(consumed));
  std::vector<bool> covered(800 * 600, false);
  for (int q = 0; q < count; ++q) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const SpriteVertex& v : quads[q].corners) {
      x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
    }
    for (int y = std::max(0, static_cast<int>(y0)); y < std::min(600, static_cast<int>(std::ceil(y1))); ++y) {
      for (int x = std::max(0, static_cast<int>(x0)); x < std::min(800, static_cast<int>(std::ceil(x1))); ++x) {
        covered[static_cast<size_t>(y) * 800 + x] = true;
      }
    }
  }
  for (size_t i = 0; i < covered.size(); ++i) {
    if (covered[i]) t.pixels.push_back(i);
  }
  t.before = PixelsAt(t.pixels);
  ScriptedDisplay& d = Display();
  d.frameTexts.push_back(std::move(t));
  d.textOpen = true;
  d.openSurface = quads[0].surface;
}

// In a measured frame, each text's glyph quads (the first draw after the
// log names the text) are seen with the frame before and after them.
void MeasuringDrawQuads(const SpriteQuad* quads, int count) {
  ScriptedDisplay& d = Display();
  if (d.measuring) {
    const std::vector<std::string>& log = KitCallLog();
    const bool newCall = log.size() != d.logLinesSeen;
    d.logLinesSeen = log.size();
    const bool sameText = !newCall && d.textOpen && count > 0 && quads[0].surface == d.openSurface;
    if (!sameText) CloseText();
    if (newCall && count > 0 && log.back().rfind("DrawText", 0) == 0) OpenText(log.back(), quads, count);
  }
  d.real->draw->drawQuads(quads, count);
}

// Ends a measured frame: each text's pixels as the finished frame shows them.
void FinishMeasuredFrame(const CapturedPixels& frame) {
  ScriptedDisplay& d = Display();
  CloseText();
  for (DrawnText& t : d.frameTexts) {
    for (size_t i : t.pixels) t.finished.push_back(frame.pixels[i]);
  }
  d.texts[d.presents] = std::move(d.frameTexts);
  d.frameTexts.clear();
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
  if (d.measuring) {
    CapturedPixels frame;
    if (d.real->capturePixels(&frame)) FinishMeasuredFrame(frame);
  }
  // QV_DUMP_FRAMES=DIR writes every tenth frame, halved, for scripting a new tour.
  if (const char* dump = std::getenv("QV_DUMP_FRAMES"); dump != nullptr && d.presents % 10 == 0) {
    CapturedPixels frame;
    if (d.real->capturePixels(&frame)) {
      WriteBytes(std::string(dump) + "/" + std::to_string(d.presents) + ".png", EncodePng(HalvedCapture(frame)));
    }
  }
  d.real->present(false);
  d.clock += kFrameMilliseconds;
  // The log is kept only for the frames measured.
  d.measuring = d.measuredFrames.count(d.presents + 1) > 0;
  EnableKitCallLog(d.measuring);
  ClearKitCallLog();
  d.logLinesSeen = 0;
}
bool KeyDown(int scanCode) {
  const ScriptedDisplay& d = Display();
  return d.keys ? d.keys(scanCode, d.presents) : MenuScriptHolds(scanCode, d.presents);
}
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
  d.draw = *d.real->draw;
  d.draw.drawQuads = MeasuringDrawQuads;
  d.backend.draw = &d.draw;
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

// The relative luminance of a captured pixel, and its contrast with white.
double LuminanceOf(uint32_t pixel) {
  return RelativeLuminance(Channel(pixel, 16), Channel(pixel, 8), Channel(pixel, 0));
}
double ContrastWithWhite(uint32_t pixel) { return ContrastRatio(1.0, LuminanceOf(pixel)); }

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


bool Near(uint32_t pixel, uint32_t colour, int within) {
  for (int shift : {16, 8, 0}) {
    if (std::abs(Channel(pixel, shift) - Channel(colour, shift)) > within) return false;
  }
  return true;
}

// How a drawn text reads in the finished frame: its ink (the pixels the text
// covered fully, as the frame finally shows them, after any window drawn
// over it) against what lies behind it (the pixels among its glyphs the text
// left alone). The contrast that nineteen in twenty of those reach; 0 when
// the text left no full pixel.
double ReadContrast(const DrawnText& t) {
  std::vector<double> ink;
  std::vector<double> ground;
  for (size_t k = 0; k < t.pixels.size(); ++k) {
    if (Near(t.after[k], t.colour, 8)) ink.push_back(LuminanceOf(t.finished[k]));
    if (t.after[k] == t.before[k]) ground.push_back(LuminanceOf(t.finished[k]));
  }
  if (ink.empty() || ground.empty()) return 0.0;
  std::nth_element(ink.begin(), ink.begin() + ink.size() / 2, ink.end());
  const double seen = ink[ink.size() / 2];
  std::vector<double> contrasts;
  for (double g : ground) contrasts.push_back(ContrastRatio(seen, g));
  std::nth_element(contrasts.begin(), contrasts.begin() + contrasts.size() / 20, contrasts.end());
  return contrasts[contrasts.size() / 20];
}

// What a text of the colour must reach: 4.5 to 1, or for the dark colours
// that cannot reach it on any ground (blue on black is 2.44 to 1), nine
// tenths of their contrast on black.
double NeededContrast(uint32_t colour) {
  const double onBlack = ContrastRatio(LuminanceOf(colour), 0.0);
  return std::min(4.5, 0.9 * onBlack);
}

// Whether the measured frame drew the text.
bool Drew(int frame, const std::string& text) {
  const std::vector<DrawnText>& texts = Display().texts[frame];
  return std::any_of(texts.begin(), texts.end(), [&](const DrawnText& t) { return t.text == text; });
}

// Every text drawn in the measured frame reads, or those `only` names (by
// their start) when given.
void ExpectEveryTextReads(int frame, const char* screen, std::initializer_list<const char*> only = {}) {
  const auto found = Display().texts.find(frame);
  ASSERT_NE(found, Display().texts.end()) << screen;
  ASSERT_FALSE(found->second.empty()) << screen;
  size_t named = 0;
  for (const DrawnText& t : found->second) {
    if (t.pixels.empty()) continue;  // off the screen (a page slid away)
    const bool listed = std::any_of(only.begin(), only.end(), [&](const char* s) { return t.text.rfind(s, 0) == 0; });
    if (only.size() > 0 && !listed) continue;
    named += 1;
    const double contrast = ReadContrast(t);
    if (std::getenv("QV_SHOW_CONTRASTS") != nullptr) {
      std::printf("%s: \"%s\" %06x at (%d, %d): %.2f\n", screen, t.text.c_str(), t.colour, t.x, t.y, contrast);
    }
    EXPECT_GE(contrast, NeededContrast(t.colour)) << screen << ": \"" << t.text << "\" in " << std::hex << t.colour
                                                  << std::dec << " at (" << t.x << ", " << t.y << ")";
  }
  EXPECT_GE(named, only.size()) << screen << ": a text named is not drawn";
}

// The run ends at its last stage frame as a game over would (losing every
// life takes minutes of play): the replay save dialog follows. Its question
// and, after Z, its slot list are measured; then the window closes.
constexpr int kDialogQuestion = 20;
constexpr int kDialogConfirm = 30;
constexpr int kDialogSlots = 50;
int gDialogPresent = -1;  // presents when the dialog began

bool StageThenDialogHolds(int scanCode, int presents) {
  if (gDialogPresent < 0) return MenuScriptHolds(scanCode, presents);
  if (presents >= gDialogPresent + kDialogSlots) Display().closed = true;
  const int from = gDialogPresent + kDialogConfirm;
  return scanCode == kKeyZ && presents >= from && presents < from + 4;
}

// One run of the game for every check (a run costs seconds of software
// drawing): it reaches the stage finding every file, its frames match their
// references, enemies and bullets show in the play area, the ground behind
// the life bar and the HUD is dark, and the texts of the title menu, the
// shot-type choice and the replay save dialog read.
TEST(GameDisplay, TitleToStageWithTheStandInSet) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display (the test command runs these under Xvfb)";
  Display().measuredFrames = {kTitleFrame, kShotTypeFrame};
  Display().keys = StageThenDialogHolds;
  ASSERT_TRUE(SelectKitBackend(ScriptedSdlGl()));
  const GameRunHooks hooks{[] { return Display().presents; }, [] { Display().closed = true; },
                           [](int frame, const SceneView& view) {
                             for (int f : kStageFrames) {
                               if (frame + 1 == f) Display().captureAsStageFrame = f;
                               if (frame == f) Display().enemiesOnScreen[f] = EnemiesOnScreen(view);
                             }
                             if (frame == kRunFrames) {
                               view.state->gameOutcome = kOutcomeGameOver;
                               gDialogPresent = Display().presents;
                               Display().measuredFrames.insert(gDialogPresent + kDialogQuestion);
                               Display().measuredFrames.insert(gDialogPresent + kDialogSlots);
                             }
                           }};
  // The stage ends on the game over, before the run's frame count closes it.
  const GameRunRecord record = RunScriptedGame(LooseSetDirectory(), kRunFrames + 1, hooks);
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
  ExpectEveryTextReads(kTitleFrame, "title menu");
  ExpectEveryTextReads(kShotTypeFrame, "shot type choice");
  ASSERT_GE(gDialogPresent, 0);
  ExpectEveryTextReads(gDialogPresent + kDialogQuestion, "replay save question");
  EXPECT_TRUE(Drew(gDialogPresent + kDialogQuestion, "リプレイを残しますか？"));
  ExpectEveryTextReads(gDialogPresent + kDialogSlots, "replay save slots");
  EXPECT_TRUE(Drew(gDialogPresent + kDialogSlots, "どこに保存しますか？"));
}

}  // namespace

namespace {

// A key held from a presented frame for a few frames.
struct TourPress {
  int key;
  int frame;
};

// From the title to the option screen's key configuration page, whose last
// rows lie under the help window.
constexpr int kKeyConfigFrame = 800;

TEST(GameDisplay, TheKeyConfigurationPageReadsUnderItsHelpWindow) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display (the test command runs these under Xvfb)";
  std::vector<TourPress> presses = {{kKeyZ, 200}};
  for (int k = 0; k < 5; ++k) presses.push_back({kKeyDown, 240 + 30 * k});  // Start -> Option
  presses.push_back({kKeyZ, 470});
  for (int k = 0; k < 7; ++k) presses.push_back({kKeyDown, 510 + 30 * k});  // Player -> Key Config
  presses.push_back({kKeyZ, 740});
  Display().keys = [presses](int scanCode, int frame) {
    if (frame >= kKeyConfigFrame) Display().closed = true;
    for (const TourPress& p : presses) {
      if (p.key == scanCode && frame >= p.frame && frame < p.frame + 4) return true;
    }
    return false;
  };
  Display().measuredFrames = {kKeyConfigFrame};
  ASSERT_TRUE(SelectKitBackend(ScriptedSdlGl()));
  const GameRunHooks hooks{[] { return Display().presents; }, [] { Display().closed = true; }, nullptr};
  RunScriptedGame(LooseSetDirectory(), kGiveUpFrame, hooks);
  ExpectEveryTextReads(kKeyConfigFrame, "key configuration");
  // The lower part of the last row, "Quit", lies under the window: its ink
  // shows through the window's fill, dimmed by half at most (white stays
  // lighter than a mid grey, which reads at 4.5 to 1 on black).
  bool quitSeen = false;
  for (const DrawnText& t : Display().texts[kKeyConfigFrame]) {
    if (t.text != "Quit") continue;
    quitSeen = true;
    std::vector<double> underWindow;
    for (size_t k = 0; k < t.pixels.size(); ++k) {
      const bool below = t.pixels[k] / 800 >= 477;
      if (below && Near(t.after[k], t.colour, 8)) underWindow.push_back(LuminanceOf(t.finished[k]));
    }
    ASSERT_GE(underWindow.size(), 8u);
    std::nth_element(underWindow.begin(), underWindow.begin() + underWindow.size() / 2, underWindow.end());
    EXPECT_GE(underWindow[underWindow.size() / 2], 0.18);
  }
  EXPECT_TRUE(quitSeen);
}

}  // namespace

namespace {

// The spell-card tour: from the title to the practice of the first stage's
// boss card, with the shot held and the lock taken every second, as a
// player would, until the card is captured; the clear tally; back through
// the title to the tutorial, and its pause menu. Each screen's texts are
// measured in a frame chosen as the run reaches it.
struct SpellTour {
  int stage = -1;                       // the stage of the last stage frame
  int stageStart = 0;                   // presents when that stage began
  int stageFrames = 0;                  // its frames so far
  int pausePresent = -1;                // presents when the pause key went down
  int tallyPresent = -1;                // presents when the clear tally began
  std::map<std::string, int> measured;  // screen -> the presented frame measured
};

SpellTour& Tour() {
  static SpellTour tour;
  return tour;
}

// The first stage's boss card on the first level, for the first character.
constexpr int kTourCard = 1;
constexpr TourPress kTourMenuPresses[] = {
    {kKeyZ, 200},     // the title's menu
    {kKeyDown, 260},  // Start -> Practice Start (Extra Start is locked)
    {kKeyDown, 320},  // -> Spell Card
    {kKeyZ, 380},     // the card list
    {kKeyDown, 480},  // the first card -> the boss card
    {kKeyZ, 530},     // play it
};
// After the tally: back to the title, down to the tutorial and into it.
constexpr TourPress kTourTutorialPresses[] = {
    {kKeyX, 60},
    {kKeyDown, 120},
    {kKeyDown, 160},
    {kKeyZ, 200},
};
constexpr int kTimerStageFrame = 60;  // the card's 24 seconds: the timer still blue
constexpr int kTallyMeasured = 10;
constexpr int kTallyLeft = 30;  // Z, for one frame: the tally ends on it
constexpr int kTutorialMeasured = 150;
// The pause menu opens for the frame after the pause key; the run ends on it.
constexpr int kPauseStageFrame = 160;
constexpr int kPauseMeasured = 20;

bool TourHolds(int scanCode, int presents) {
  const SpellTour& tour = Tour();
  const auto held = [presents](const TourPress& p, int from) {
    return presents >= from + p.frame && presents < from + p.frame + 4;
  };
  for (const TourPress& p : kTourMenuPresses) {
    if (p.key == scanCode && held(p, 0)) return true;
  }
  if (tour.pausePresent >= 0) {
    if (presents >= tour.pausePresent + kPauseMeasured) Display().closed = true;
    return presents == tour.pausePresent && scanCode == kKeySpace;
  }
  if (tour.tallyPresent >= 0) {
    if (presents == tour.tallyPresent + kTallyLeft) return scanCode == kKeyZ;
    for (const TourPress& p : kTourTutorialPresses) {
      if (p.key == scanCode && held(p, tour.tallyPresent)) return true;
    }
    return false;
  }
  if (tour.stage != kStage1) return false;
  if (scanCode == kKeyZ) return true;
  return scanCode == kKeyS && (presents - tour.stageStart) % 60 < 3;
}

// Measures the frame `later` presents from now (at least two: the log of
// the next one is already decided).
void MeasureAt(const std::string& screen, int later) {
  const int frame = Display().presents + later;
  Tour().measured[screen] = frame;
  Display().measuredFrames.insert(frame);
}

void TourFrame(const SceneView& view) {
  SpellTour& tour = Tour();
  const GameState& state = *view.state;
  if (state.stageIndex != tour.stage) {
    tour.stage = state.stageIndex;
    tour.stageStart = Display().presents;
    tour.stageFrames = 0;
  }
  tour.stageFrames += 1;
  if (tour.stage == kTutorialStage) {
    if (tour.stageFrames == kTutorialMeasured) MeasureAt("tutorial", 2);
    if (tour.stageFrames == kPauseStageFrame) {
      tour.pausePresent = Display().presents;
      MeasureAt("pause menu", kPauseMeasured);
    }
    return;
  }
  if (tour.stageFrames == kTimerStageFrame) MeasureAt("boss timer", 2);
  if (state.spellResultBonus > 0 && state.spellResultTimer == 25) MeasureAt("spell card bonus", 2);
  if (state.gameOutcome == kOutcomeCleared && tour.tallyPresent < 0) {
    tour.tallyPresent = Display().presents;
    MeasureAt("clear tally", kTallyMeasured);
  }
}

TEST(GameDisplay, SpellPracticePauseTallyAndTutorialRead) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display (the test command runs these under Xvfb)";
  Display().keys = TourHolds;
  ASSERT_TRUE(SelectKitBackend(ScriptedSdlGl()));
  GameRunHooks hooks{[] { return Display().presents; }, [] { Display().closed = true; },
                     [](int, const SceneView& view) { TourFrame(view); }};
  hooks.progress = [](ScoreBlock& scores) { scores.SpellSeen[0][0][kTourCard] = 1; };
  RunScriptedGame(LooseSetDirectory(), kGiveUpFrame, hooks);
  for (const char* screen : {"boss timer", "spell card bonus", "clear tally", "tutorial", "pause menu"}) {
    ASSERT_EQ(Tour().measured.count(screen), 1u) << screen << " not reached";
  }
  ExpectEveryTextReads(Tour().measured["boss timer"], "boss timer");
  // The timer is blue while 20 seconds or more are left.
  const std::vector<DrawnText>& timerFrame = Display().texts[Tour().measured["boss timer"]];
  EXPECT_TRUE(std::any_of(timerFrame.begin(), timerFrame.end(),
                          [](const DrawnText& t) { return t.x == 720 && t.y == 20 && t.colour == 0x0000ffu; }));
  // The card's bullets are still about as the result shows (some pass under
  // the HUD's texts): the result's own texts are measured.
  ExpectEveryTextReads(Tour().measured["spell card bonus"], "spell card bonus", {"BONUS", "Spell card Bonus!", "+"});
  for (const char* screen : {"clear tally", "tutorial", "pause menu"})
    ExpectEveryTextReads(Tour().measured[screen], screen);
}

}  // namespace

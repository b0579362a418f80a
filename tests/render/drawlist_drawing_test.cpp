/*
 * Checks the draw-list drawer on the null backend by reading back the kit call log. Each test
 * fills a RenderScene with bullet groups, Actors and effect sprites, queues entries in the scene's
 * draw list, and draws it through DrawDrawList. It then parses the logged calls to check which
 * draws were made, in what order, and with what image, size, blend mode, alpha, angle or corners.
 * The fixture's SetUp must run before any drawing, since it starts the kit and switches the log
 * on. A last, standalone test checks ElongationTangent directly.
 */
#include "render/drawlist_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "core/stage_index.h"
#include "platform/kit_backend.h"
#include "platform/kit_call_log.h"
#include "platform/kit_draw2d.h"
#include "platform/kit_system.h"
#include "platform/null/null_backend.h"
#include "render/render_log_helpers.h"
#include "render/render_scene_fixture.h"

namespace {

// Every test gets a fresh RenderScene, a freshly reset null backend and an empty call log.
class DrawListDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The backend is chosen and reset before StartKit, and the log is switched on and cleared only
    // after start-up, so no start-up call reaches a test's checks.
    SelectKitBackend(NullBackend());
    ResetNullBackend();
    ASSERT_EQ(0, StartKit());
    EnableKitCallLog(true);
    ClearKitCallLog();
  }
  // Undoes SetUp in reverse: logging off, log emptied, kit stopped, backend reset, so the next
  // test starts from the same state.
  void TearDown() override {
    EnableKitCallLog(false);
    ClearKitCallLog();
    StopKit();
    ResetNullBackend();
  }
  // Pass 0 is the ordinary pass; the player-blit test asks for pass 1 to reach the translucent
  // player's layer.
  RenderView View(int pass = 0) {
    return RenderView{*s.state, s.work, s.sprites, s.stageConfig, s.live, s.camera, s.actors.data(), pass};
  }
  void Draw() {
    // Clearing first makes each check see the calls of this one draw only, even when a test draws
    // several times.
    ClearKitCallLog();
    DrawDrawList(View(), *s.list);
  }
  // A boss bullet of group 0 (radius 4, draw scale 1.5: normal size 12).
  Bullet& BossBullet(float age, float limit) {
    // Record 0 carries the handle 900 and record 1 is the bullet drawn; the sprite test expects
    // image 900, so the drawn image is taken from the group's record 0.
    Bullet* g = s.MakeGroup(1, 0, 2, kGroupImages, 4.0f, 1.5f);
    g[0].handle = 900;
    g[1].age = age;
    g[1].lifeLimit = limit;
    g[1].position = Vector3{300.0f, 0.0f, 0.0f};
    // Emptying the list before adding keeps repeated calls in one test from queueing several
    // entries.
    s.list->count = 0;
    s.AddBullet(1, 0, 1, 100.0f);
    return g[1];
  }
  RenderScene s;
};

TEST_F(DrawListDrawingTest, DrawsEveryKindOfEntryInListOrder) {
  s.sprites[3] = EffectSprite{501, 40, 1, {1, 2, 3}, {}, nullptr};
  s.actors[5].model = 77;
  s.actors[5].life = 1.0f;
  s.state->stageModels[4] = 502;
  Bullet* images = s.MakeGroup(1, 0, 2, kGroupImages, 4.0f, 1.5f);
  images[0].handle = 503;
  images[1].age = 20.0f;
  Bullet* longs = s.MakeGroup(1, 1, 1, kGroupLongImages, 4.0f, 1.5f);
  longs[0] = images[1];
  longs[0].handle = 504;
  longs[0].step = Vector3{0.0f, 1.0f, 0.0f};
  Bullet* glow = s.MakeGroup(1, 2, 9, kGroupImageBeams, 4.0f, 1.5f);
  for (int i = 0; i < 9; ++i) glow[i].handle = 600 + i;
  glow[0].age = 5.0f;
  Bullet* models = s.MakeGroup(1, 3, 1, kGroupModels, 4.0f, 1.5f);
  models[0].handle = 505;
  models[0].age = 5.0f;
  s.AddEffectSprite(3, 900.0f);
  s.AddActor(5, 800.0f);
  s.AddDecorPoint(6, 0, 20.0f, 700.0f);
  s.AddBullet(1, 0, 1, 600.0f);
  s.AddBullet(1, 1, 0, 500.0f);
  // Handles 600 to 608 stand for the glow group's frames, so the logged 608 shows frame 8 was
  // chosen.
  s.AddBullet(1, 2, 0, 400.0f, 3, Vector3{1, 1, 1});  // frame (3 - 0 + 50000) mod 9 = 8
  s.AddBullet(1, 3, 0, 300.0f);
  Draw();
  // The expected heads follow the order of the Add calls above, which is also their falling depth
  // from 900 to 300.
  const std::vector<std::string> expected = {"DrawCameraSprite 501", "RenderModel 77",        "DrawCameraSprite 502",
                                             "DrawCameraSprite 503", "DrawQuadBillboard 504", "DrawCameraSprite 608",
                                             "RenderModel 505"};
  EXPECT_EQ(expected, LoggedHeads({"DrawCameraSprite", "DrawQuadBillboard", "RenderModel"}));
  // The model handle 77 is no model: its failure is written to the screen log.
  ASSERT_FALSE(ScreenLogLines().empty());
  EXPECT_EQ(ModelDrawFailedText(), ScreenLogLines().back());
}

TEST_F(DrawListDrawingTest, UnlimitedBossBulletsFlashAsTheySpawn) {
  struct Case {
    float age;
    float size;
    int mode;
    int param;
  };
  // Normal size is 4 × 1.5 × 2 = 12. A flash adds 0.3 × 12 per tick left of four, so age 0 gives
  // 12 × 2.2 = 26.4. Its alpha is 50 × (age + 1), drawn in mode 1, until age 4 returns to mode 0
  // and alpha 255.
  const Case cases[] = {
      {0, 26.4f, 1, 50}, {1, 22.8f, 1, 100}, {2, 19.2f, 1, 150}, {3, 15.6f, 1, 200}, {4, 12.0f, 0, 255}};
  for (const Case& c : cases) {
    BossBullet(c.age, kUnlimitedLife);
    Draw();
    const std::vector<LoggedSprite> sprites = LoggedSprites();
    ASSERT_EQ(1u, sprites.size()) << "age " << c.age;
    EXPECT_NEAR(c.size, sprites[0].size, 0.01f) << "age " << c.age;
    EXPECT_EQ(c.mode, sprites[0].mode) << "age " << c.age;
    EXPECT_EQ(c.param, sprites[0].param) << "age " << c.age;
    EXPECT_EQ(900, sprites[0].image);
  }
  // A life limit of 300 does not flash.
  BossBullet(0.0f, 300.0f);
  Draw();
  ASSERT_EQ(1u, LoggedSprites().size());
  EXPECT_NEAR(12.0f, LoggedSprites()[0].size, 0.01f);
}

TEST_F(DrawListDrawingTest, BulletsThatHitLingerByTheirRadius) {
  // Radius 10 grows by 0.3 per tick and fades by 50; radius 30 shrinks to
  // nothing at 10005.
  for (int k = 1; k <= 5; ++k) {
    // Ages 10001 to 10005 stand for a bullet that hit. With radius 10, k = 2 gives size 30 × 1.6 =
    // 48 and alpha 255 − 100 = 155.
    BossBullet(10000.0f + k, 300.0f);
    s.actors[1].groupRadius[0] = 10.0f;
    Draw();
    ASSERT_EQ(1u, LoggedSprites().size());
    EXPECT_NEAR(30.0f * (0.3f * k + 1.0f), LoggedSprites()[0].size, 0.01f) << k;
    EXPECT_EQ(255 - 50 * k, LoggedSprites()[0].param) << k;
  }
  BossBullet(10005.0f, 300.0f);
  // Radius 30 at age 10005 takes the shrinking branch and arrives at size 0.
  s.actors[1].groupRadius[0] = 30.0f;
  Draw();
  ASSERT_EQ(1u, LoggedSprites().size());
  EXPECT_NEAR(0.0f, LoggedSprites()[0].size, 1e-4f);
}

TEST_F(DrawListDrawingTest, AfterimagesFollowTheStageSettingsCopyAndTheViewDirection) {
  s.live.afterimage = 1;  // the viewer's setting is not the one read
  Bullet& b = BossBullet(8.0f, 300.0f);
  b.position = Vector3{30.0f, 0.0f, 0.0f};  // within 100 of the player at the origin
  b.step = Vector3{0.0f, 0.0f, 2.0f};       // away from the camera
  Draw();
  // Only the stage config's afterimage switch counts, so with it still 0 one sprite is drawn.
  EXPECT_EQ(1u, LoggedSprites().size());

  s.stageConfig.afterimage = 1;
  Draw();
  std::vector<LoggedSprite> sprites = LoggedSprites();
  // Moving away, the bullet's own sprite comes first at z 0 and alpha 255, then its images 2 and 4
  // behind at alphas 160 and 80.
  ASSERT_EQ(3u, sprites.size());
  const float zs[3] = {0.0f, -2.0f, -4.0f};
  const int alphas[3] = {255, 160, 80};
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(zs[i], sprites[i].z) << i;
    EXPECT_EQ(alphas[i], sprites[i].param) << i;
  }
  b.step = Vector3{0.0f, 0.0f, -2.0f};  // toward the camera: the bullet last
  Draw();
  sprites = LoggedSprites();
  ASSERT_EQ(3u, sprites.size());
  // With the step reversed the trail lies at +z and is drawn farthest first: z 4 with alpha 80,
  // and the bullet itself last.
  EXPECT_FLOAT_EQ(4.0f, sprites[0].z);
  EXPECT_EQ(80, sprites[0].param);
  EXPECT_FLOAT_EQ(0.0f, sprites[2].z);
  EXPECT_EQ(255, sprites[2].param);
  // Too far from the player, or with a blend flag: one sprite.
  b.position = Vector3{200.0f, 0.0f, 0.0f};
  Draw();
  EXPECT_EQ(1u, LoggedSprites().size());
  b.position = Vector3{30.0f, 0.0f, 0.0f};
  b.flagA = 1;
  Draw();
  ASSERT_EQ(1u, LoggedSprites().size());
  // Mode 2 is the mode the test expects for flagA, which replaces the afterimages with one blended
  // sprite.
  EXPECT_EQ(2, LoggedSprites()[0].mode);
}

TEST_F(DrawListDrawingTest, BlendFlagsDrawSubtractiveOrAdditiveAndTheAdditiveFlagWins) {
  // Every case has afterimages switched on and the bullet within reach of
  // them, moving away from the camera, so the bullet's own sprite comes
  // first; a flagged bullet draws that one sprite only.
  struct Case {
    const char* name;
    uint8_t additive, subtractive;
    float age, limit;
    size_t sprites;
    float size;
    int mode, param;
  };
  const Case cases[] = {
      {"no flag", 0, 0, 8.0f, 300.0f, 3, 12.0f, kBlendNone, 255},
      {"subtractive", 0, 1, 8.0f, 300.0f, 1, 12.0f, kBlendSubtract, 255},
      {"subtractive byte 2", 0, 2, 8.0f, 300.0f, 1, 12.0f, kBlendSubtract, 255},
      {"additive", 1, 0, 8.0f, 300.0f, 1, 12.0f, kBlendAdd, 255},
      {"both", 1, 1, 8.0f, 300.0f, 1, 12.0f, kBlendAdd, 255},
      // The flags replace the spawn flash's alpha 50; the flash still grows it.
      {"subtractive flashing", 0, 1, 0.0f, kUnlimitedLife, 1, 26.4f, kBlendSubtract, 255},
      {"additive flashing", 1, 0, 0.0f, kUnlimitedLife, 1, 26.4f, kBlendAdd, 255},
  };
  s.stageConfig.afterimage = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bullet& b = BossBullet(c.age, c.limit);
    b.position = Vector3{30.0f, 0.0f, 0.0f};
    b.step = Vector3{0.0f, 0.0f, 2.0f};
    b.flagA = c.additive;
    b.flagB = c.subtractive;
    Draw();
    const std::vector<LoggedSprite> sprites = LoggedSprites();
    ASSERT_EQ(c.sprites, sprites.size());
    EXPECT_NEAR(c.size, sprites[0].size, 0.01f);
    EXPECT_EQ(c.mode, sprites[0].mode);
    EXPECT_EQ(c.param, sprites[0].param);
    // The blend is off again for whatever the frame draws next.
    ClearKitCallLog();
    // The call log records the current blend with each BlitImage, so this blit checks that the
    // bullet left the blend at 0.
    BlitImage(0, 0, -1, 0);
    EXPECT_EQ(std::vector<std::string>{"BlitImage -1 0 0 0 blend 0 0"}, LoggedCalls({"BlitImage"}));
  }
}

TEST_F(DrawListDrawingTest, ElongatedBulletsStretchWithTheirAngleToTheView) {
  Bullet* g = s.MakeGroup(1, 1, 1, kGroupLongImages, 10.0f, 1.5f);
  g[0].handle = 700;
  g[0].age = 20.0f;
  g[0].lifeLimit = 300.0f;
  g[0].step = Vector3{0.0f, 1.0f, 0.0f};  // moving up the screen
  s.AddBullet(1, 1, 0, 100.0f);
  // Radius 10 × 1.2 gives the half-width 12 used for the corners. Forward along or against the
  // view leaves the length at half; forward along y doubles it.
  const float half = 12.0f;  // 1.2 x radius
  struct Case {
    Vector3 forward;
    float length;
  };
  const Case cases[] = {{{0.0f, 0.0f, 1.0f}, half}, {{0.0f, 0.0f, -1.0f}, half}, {{0.0f, 1.0f, 0.0f}, 2.0f * half}};
  for (const Case& c : cases) {
    g[0].forward = c.forward;
    Draw();
    const std::vector<std::string> quads = LoggedCalls({"DrawQuadBillboard"});
    ASSERT_EQ(1u, quads.size());
    float p[3];
    float k[8];
    int image = 0, mode = 0, param = 0;
    // All 14 fields must parse, or the corner values read below would be garbage.
    ASSERT_EQ(14,
              std::sscanf(quads[0].c_str(), "DrawQuadBillboard %d %f %f %f blend %d %d corners %f %f %f %f %f %f %f %f",
                          &image, &p[0], &p[1], &p[2], &mode, &param, &k[0], &k[1], &k[2], &k[3], &k[4], &k[5], &k[6],
                          &k[7]));
    EXPECT_EQ(700, image);
    // Screen motion along camera up: c = 1, sn = 0, so the corners are
    // (s, L), (s, -L), (-s, -L), (-s, L).
    const float want[8] = {half, c.length, half, -c.length, -half, -c.length, -half, c.length};
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(want[i], k[i], 0.02f) << i;
  }
}

TEST_F(DrawListDrawingTest, ReplaysWithoutHitEffectsHideThePlayersGroupsSevenToNine) {
  // Groups 6 to 10 of owner 0 at falling depths, so a full draw logs them in order 806 to 810.
  for (int g = 6; g <= 10; ++g) {
    Bullet* b = s.MakeGroup(0, g, 1, kGroupImages, 4.0f, 1.5f);
    b[0].handle = 800 + g;
    b[0].age = 2.0f;
    b[0].lifeLimit = 10.0f;
    s.AddBullet(0, g, 0, 500.0f - g);
  }
  Draw();
  EXPECT_EQ(5u, LoggedSprites().size());
  // Play mode 3 with replayHitEffect 0 leaves only groups 6 and 10.
  s.state->playMode = 3;
  s.live.replayHitEffect = 0;
  Draw();
  const std::vector<std::string> expected = {"DrawCameraSprite 806", "DrawCameraSprite 810"};
  EXPECT_EQ(expected, LoggedHeads({"DrawCameraSprite"}));
  s.live.replayHitEffect = 2;  // any non-zero value shows them
  Draw();
  EXPECT_EQ(5u, LoggedSprites().size());
}

TEST_F(DrawListDrawingTest, ThePlayerIsBlittedFromItsLayerWhileTranslucent) {
  s.actors[0].model = 42;
  s.state->renderScreens[0] = 1001;
  s.state->renderScreens[1] = 1002;
  s.AddActor(0, 100.0f);
  Draw();
  EXPECT_EQ(std::vector<std::string>{"RenderModel 42"}, LoggedHeads({"RenderModel", "BlitImage"}));

  s.state->playerOpacity = 100;
  ClearKitCallLog();
  // In pass 1 a player with opacity 100 is not rendered as a model: its layer renderScreens[1] is
  // blitted with blend 1 and alpha 100.
  DrawDrawList(View(1), *s.list);
  const std::vector<std::string> blits = LoggedCalls({"BlitImage", "RenderModel"});
  ASSERT_EQ(1u, blits.size());
  EXPECT_EQ("BlitImage 1002 0 0 1 blend 1 100", blits[0]);

  // A replay with the slow translucency off draws the model opaque.
  s.state->playMode = 0;
  s.live.replaySlowTranslucent = 0;
  Draw();
  EXPECT_EQ(std::vector<std::string>{"RenderModel 42"}, LoggedHeads({"RenderModel", "BlitImage"}));
}

TEST_F(DrawListDrawingTest, FirstPersonSkipsTheCameraTargetAndFadesThePlayersShots) {
  s.actors[3].model = 55;
  s.AddActor(3, 200.0f);
  Bullet* shots = s.MakeGroup(0, 0, 3, kGroupImages, 2.0f, 1.5f);
  shots[0].handle = 810;
  const float distances[3] = {10.0f, 40.0f, 100.0f};
  for (int i = 0; i < 3; ++i) {
    shots[i].age = 30.0f;
    shots[i].lifeLimit = 300.0f;
    shots[i].position = Vector3{0.0f, 0.0f, distances[i]};
    s.AddBullet(0, 0, i, 150.0f - i);
  }
  // Viewpoint 1 with cameraTarget 3 hides Actor 3's model. The player's shots at distances 10 and
  // 40 get alphas 20 and 80, and the one at 100 is drawn in mode 0.
  s.live.viewpoint = 1;
  s.camera.cameraTarget = 3;
  Draw();
  EXPECT_TRUE(LoggedCalls({"RenderModel"}).empty());
  const std::vector<LoggedSprite> sprites = LoggedSprites();
  ASSERT_EQ(3u, sprites.size());
  EXPECT_EQ(20, sprites[0].param);
  EXPECT_EQ(80, sprites[1].param);
  EXPECT_EQ(0, sprites[2].mode);
  s.live.viewpoint = 0;
  Draw();
  EXPECT_EQ(std::vector<std::string>{"RenderModel 55"}, LoggedHeads({"RenderModel"}));
}

TEST_F(DrawListDrawingTest, AMissingPlayerBlinksOnFramesTwoAndThreeOfFour) {
  s.actors[0].model = 42;
  s.actors[0].role = 1;
  s.AddActor(0, 100.0f);
  for (int f = -4; f < 8; ++f) {
    s.state->sectionFrame = f;
    Draw();
    // Adding 4 before the second modulo keeps negative frames in range: f = −3 gives −3 + 4 = 1,
    // so the model is drawn. Frames with m 2 and 3 draw nothing.
    const int m = ((f % 4) + 4) % 4;
    EXPECT_EQ(m < 2 ? 1u : 0u, LoggedCalls({"RenderModel"}).size()) << f;
  }
}

TEST_F(DrawListDrawingTest, EntriesOutsideTheirRecordsDrawNothing) {
  s.MakeGroup(1, 0, 2, kGroupImages, 4.0f, 1.5f);
  // Each entry points outside the records the scene holds; the drawer must skip it without a call
  // or a crash.
  s.list->entries[0] = DrawListEntry{nullptr, 10.0f, 1, 0, 5, {}, 0};    // past the group's capacity
  s.list->entries[1] = DrawListEntry{nullptr, 10.0f, 250, 0, 0, {}, 0};  // no such Actor
  s.list->entries[2] = DrawListEntry{nullptr, 10.0f, 1, -2, 25, {}, 0};  // no such sprite
  s.list->entries[3] = DrawListEntry{nullptr, 10.0f, 2, -1, 0, {}, 0};   // no record
  // The order array is filled by hand because the entries were written directly rather than
  // through the Add helpers.
  for (int i = 0; i < 4; ++i) s.list->order[i] = static_cast<std::uint16_t>(i);
  s.list->count = 4;
  Draw();
  EXPECT_TRUE(LoggedCalls({"DrawCameraSprite", "RenderModel", "DrawQuadBillboard"}).empty());
  // A negative count must be treated as an empty list.
  s.list->count = -3;  // a broken count walks nothing
  Draw();
  EXPECT_TRUE(LoggedCalls({"DrawCameraSprite"}).empty());
}

}  // namespace

// The tangent of the folded angle, checked against the angles it stands for.
// Stage 6's effect sprite 5 and the Extra stage's sprite 1 are drawn
// unturned; any other turns by (section frame + 4 * index) * pi / 32.
TEST_F(DrawListDrawingTest, EachStageDrawsItsStillEffectSpriteUnturned) {
  struct Case {
    int stage;
    int index;
    float angle;  // at section frame 8
  };
  // At section frame 8, index 1 turns (8 + 4) × π/32 = 1.1781 and index 5 turns (8 + 20) × π/32 =
  // 2.7489. Only the two still pairs show 0.
  const Case kCases[] = {
      {kStage6, 5, 0.0f},        {kStage6, 1, 1.1781f},        {kExtraStage, 1, 0.0f},
      {kExtraStage, 5, 2.7489f}, {kStage1, 1, 1.1781f},        {kStage1, 5, 2.7489f},
      {kStage5, 5, 2.7489f},     {kPhantasmStage, 1, 1.1781f}, {kTutorialStage, 5, 2.7489f},
  };
  for (const Case& c : kCases) {
    s.state->stageIndex = c.stage;
    s.state->sectionFrame = 8;
    s.sprites[c.index] = EffectSprite{501, 40, 1, {1, 2, 3}, {}, nullptr};
    // The count is reset so each case draws only its own sprite.
    s.list->count = 0;
    s.AddEffectSprite(c.index, 900.0f);
    Draw();
    const std::vector<LoggedSprite> sprites = LoggedSprites();
    ASSERT_EQ(1u, sprites.size());
    EXPECT_NEAR(c.angle, sprites[0].angle, 1e-3f) << "stage " << c.stage << " sprite " << c.index;
  }
}

// Still groups are drawn unturned (Stage 6: the boss's group 11; Phantasm:
// group 32 of any Actor); others turn by age * pi / 32 (draw scale 1.5).
// Stage 2's boss group 3 shows record n's frame n mod 4 until its age reaches
// params[0], then frame 4; other groups show frame 0.
TEST_F(DrawListDrawingTest, EachStageDrawsItsGroupsStillOrFramedAsItsContentSays) {
  struct Case {
    int stage;
    int owner;
    int group;
    float params0;
    float angle;  // at age 8
    int image;    // record n's frame image is 700 + n; record 2 is drawn
  };
  // At age 8 a turning group shows 8 × π/32 = 0.7854. For Stage 2's group 3, params[0] 100 or 9 is
  // above the age, giving frame 2 mod 4 = 2 and image 702. At 8 the age has reached it, giving
  // frame 4 and image 704.
  const Case kCases[] = {
      {kStage6, 1, 11, 0.0f, 0.0f, 700},        {kStage6, 2, 11, 0.0f, 0.7854f, 700},
      {kStage5, 1, 11, 0.0f, 0.7854f, 700},     {kStage6, 1, 32, 0.0f, 0.7854f, 700},
      {kPhantasmStage, 1, 32, 0.0f, 0.0f, 700}, {kPhantasmStage, 0, 32, 0.0f, 0.0f, 700},
      {kPhantasmStage, 5, 32, 0.0f, 0.0f, 700}, {kPhantasmStage, 1, 11, 0.0f, 0.7854f, 700},
      {kExtraStage, 1, 32, 0.0f, 0.7854f, 700}, {kStage2, 1, 3, 100.0f, 0.7854f, 702},
      {kStage2, 1, 3, 8.0f, 0.7854f, 704},      {kStage2, 1, 3, 9.0f, 0.7854f, 702},
      {kStage2, 2, 3, 100.0f, 0.7854f, 700},    {kStage2, 1, 4, 100.0f, 0.7854f, 700},
      {kStage1, 1, 3, 100.0f, 0.7854f, 700},    {kStage3, 1, 3, 100.0f, 0.7854f, 700},
  };
  for (const Case& c : kCases) {
    s.state->stageIndex = c.stage;
    Bullet* g = s.MakeGroup(c.owner, c.group, 6, kGroupImages, 4.0f, 1.5f);
    for (int i = 0; i < 6; ++i) g[i].handle = 700 + i;
    g[2].age = 8.0f;
    g[2].lifeLimit = 300.0f;
    g[2].params[0] = c.params0;
    g[2].position = Vector3{300.0f, 0.0f, 0.0f};
    s.list->count = 0;
    s.AddBullet(c.owner, c.group, 2, 100.0f);
    Draw();
    const std::vector<LoggedSprite> sprites = LoggedSprites();
    const std::string where =
        "stage " + std::to_string(c.stage) + " owner " + std::to_string(c.owner) + " group " + std::to_string(c.group);
    ASSERT_EQ(1u, sprites.size()) << where;
    EXPECT_NEAR(c.angle, sprites[0].angle, 1e-3f) << where;
    EXPECT_EQ(c.image, sprites[0].image) << where;
    // Remaking the group with zero records empties it before the next case reuses the same owner
    // and group.
    s.MakeGroup(c.owner, c.group, 0, kGroupImages, 4.0f, 1.5f);
  }
}

// The angle between axis and view is folded into 0 to 90 degrees before its tangent is taken, so
// 135 degrees gives the same 1 as 45. The tangent is capped at 1000.
TEST(ElongationTangentTest, FollowsTheFoldedAngleAndItsEdges) {
  const Vector3 view{0.0f, 0.0f, 1.0f};
  const struct {
    const char* name;
    Vector3 axis;
    float tangent;
  } cases[] = {
      {"along the view", {0, 0, 5}, 0.0f},
      {"against the view", {0, 0, -5}, 0.0f},
      {"45 degrees", {3, 0, 3}, 1.0f},
      {"135 degrees folds to 45", {3, 0, -3}, 1.0f},
      {"60 degrees", {std::sqrt(3.0f), 0, 1}, std::sqrt(3.0f)},
      {"120 degrees folds to 60", {0, std::sqrt(3.0f), -1}, std::sqrt(3.0f)},
      {"across the view", {1, 0, 0}, 1000.0f},
      {"nearly across, past the cap", {1, 0, 0.0005f}, 1000.0f},
      {"nearly across, below the cap", {1, 0, 0.002f}, 500.0f},
      {"zero axis", {0, 0, 0}, 0.0f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(c.tangent, ElongationTangent(c.axis, view), 1e-3f * c.tangent + 1e-5f) << c.name;
  // A NaN axis must give the cap rather than NaN.
  EXPECT_EQ(1000.0f, ElongationTangent(Vector3{NAN, 0, 0}, view));
}

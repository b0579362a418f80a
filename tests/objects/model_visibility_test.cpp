// Whether an Actor or a decor model counts as shown, and a decor model's
// opacity, are the game's own state: the same answers with a model that
// loaded, one that failed (-1) and none at all, while the kit's model still
// follows every change so it draws as the game says.
#include "objects/model_visibility.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "objects/behaviour_driver.h"

namespace {

using behaviour_test::TestModel;

// How the Actor got its handle before the calls of a case.
enum class Given { Never, Loaded, FailedLoad, Sprite };

struct ActorCase {
  Given given;
  std::vector<int> calls;  // ShowActorModel arguments, in order
  bool shown;
};

TEST(ActorModelShownTest, FollowsTheLastShowCallWhateverTheHandle) {
  const ActorCase cases[] = {
      {Given::Never, {}, false},     {Given::Never, {1}, true},       {Given::Loaded, {}, true},
      {Given::Loaded, {0}, false},   {Given::Loaded, {0, 1}, true},   {Given::Loaded, {1, 0}, false},
      {Given::FailedLoad, {}, true}, {Given::FailedLoad, {0}, false}, {Given::FailedLoad, {0, 7}, true},
      {Given::Sprite, {}, true},     {Given::Sprite, {0}, true},
  };
  for (const ActorCase& c : cases) {
    Actor a{};
    a.model = -1;
    if (c.given == Given::Loaded) GiveActorModel(a, TestModel());
    if (c.given == Given::FailedLoad) GiveActorModel(a, ModelLoad("no/such/model.mv1"));
    if (c.given == Given::Sprite) GiveActorModel(a, -2);
    for (int shown : c.calls) ShowActorModel(a, shown);
    EXPECT_EQ(c.shown, ActorModelShown(a)) << static_cast<int>(c.given) << " calls " << c.calls.size();
    // Showing and hiding never make a model: only being given one does.
    EXPECT_EQ(c.given != Given::Never, ActorHasModel(a)) << static_cast<int>(c.given);
    // A loaded model is drawn exactly when the game says it is shown.
    if (c.given == Given::Loaded) {
      ASSERT_GT(a.model, 0);
      EXPECT_EQ(c.shown ? 1 : 0, IsModelShown(a.model));
      DestroyModel(a.model);
    }
  }
}

TEST(DecorModelStateTest, ReadsBackWhatWasSetWithoutAnyModel) {
  GameState state{};
  ResetGameState(state);
  // Nothing loaded: hidden, opacity 0.
  for (int i : {0, 29, 30, 40}) {
    EXPECT_FALSE(DecorModelShown(state, i)) << i;
    EXPECT_EQ(0.0f, DecorOpacity(state, i)) << i;
  }
  // A slot filled by a failed load starts as a loaded model does.
  PutDecorModel(state, 5, ModelLoad("no/such/decor.mv1"));
  EXPECT_EQ(-1, state.stageModels[5]);
  EXPECT_TRUE(DecorModelShown(state, 5));
  EXPECT_EQ(1.0f, DecorOpacity(state, 5));

  struct Fade {
    int index;
    float set;
    float read;  // clamped to 0..1 as the kit clamps
  };
  const Fade fades[] = {{5, 0.4f, 0.4f}, {39, 0.98f, 0.98f}, {30, 1.5f, 1.0f}, {2, -0.25f, 0.0f}};
  for (const Fade& f : fades) {
    SetDecorOpacity(state, f.index, f.set);
    EXPECT_EQ(f.read, DecorOpacity(state, f.index)) << f.index;
  }
  ShowDecorModel(state, 39, 1);
  ShowDecorModel(state, 5, 0);
  EXPECT_TRUE(DecorModelShown(state, 39));
  EXPECT_FALSE(DecorModelShown(state, 5));
  EXPECT_EQ(0.98f, DecorOpacity(state, 39));  // showing leaves the opacity

  // Outside 0-40 nothing is kept and nothing is written past the tables.
  const GameState before = state;
  ShowDecorModel(state, 41, 1);
  ShowDecorModel(state, -1, 1);
  SetDecorOpacity(state, 41, 0.5f);
  EXPECT_FALSE(DecorModelShown(state, 41));
  EXPECT_EQ(0.0f, DecorOpacity(state, -1));
  EXPECT_EQ(0, std::memcmp(before.decorShown, state.decorShown, sizeof state.decorShown));
  EXPECT_EQ(0, std::memcmp(before.decorOpacity, state.decorOpacity, sizeof state.decorOpacity));

  // An image in a slot is no model: hidden, opacity 0.
  PutDecorModel(state, 4, -1, false);
  EXPECT_FALSE(DecorModelShown(state, 4));
  EXPECT_EQ(0.0f, DecorOpacity(state, 4));

  ForgetDecorState(state);
  EXPECT_FALSE(DecorModelShown(state, 39));
  EXPECT_EQ(0.0f, DecorOpacity(state, 5));
}

TEST(DecorModelStateTest, TheKitModelFollowsTheState) {
  GameState state{};
  ResetGameState(state);
  PutDecorModel(state, 32, TestModel());
  const KitHandle model = state.phantasmModels[2];
  ASSERT_GT(model, 0);
  EXPECT_EQ(1, IsModelShown(model));
  ShowDecorModel(state, 32, 0);
  SetDecorOpacity(state, 32, 0.25f);
  EXPECT_EQ(0, IsModelShown(model));
  EXPECT_FLOAT_EQ(0.25f, ModelOpacity(model));
  EXPECT_EQ(DecorOpacity(state, 32), ModelOpacity(model));
  DestroyModel(model);
}

// The up axis is righted toward gravity only for an Actor with a model; one
// whose model file failed to load is righted exactly like one that loaded.
TEST(ActorHasModelTest, AFailedModelIsPlacedAndRightedLikeALoadedOne) {
  auto rightedUp = [](Given given) {
    Arena arena;
    Actor& a = arena.actors[5];
    if (given == Given::Loaded) GiveActorModel(a, TestModel());
    if (given == Given::FailedLoad) GiveActorModel(a, -1);
    a.life = 10.0f;
    a.kind = 3;
    a.position = Vector3{0.0f, 0.0f, -50.0f};
    a.up = Normalize3(Vector3{0.6f, 0.8f, 0.0f});
    ActorUpdate(*arena.state, arena.sprites, arena.actors.data(), *arena.drawList, DrawListing::kWhole, arena.camera,
                &arena.sounds);
    if (a.model > 0) DestroyModel(a.model);
    return a.up;
  };
  const Vector3 loaded = rightedUp(Given::Loaded);
  const Vector3 failed = rightedUp(Given::FailedLoad);
  const Vector3 none = rightedUp(Given::Never);
  EXPECT_GT(loaded.y, 0.8f);  // turned toward +y
  EXPECT_EQ(loaded.x, failed.x);
  EXPECT_EQ(loaded.y, failed.y);
  EXPECT_EQ(loaded.z, failed.z);
  EXPECT_EQ(0.8f, none.y);  // no model: left as it was
}

}  // namespace

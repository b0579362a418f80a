/*
 * Sets up the Actor array once per stage from constant tables. Slot 0 gets the player's model,
 * images, shot groups, shot damage and bomb name, all chosen by state.playerIndex. Slot 1 gets the
 * boss's base record with one Bullet array entry per group, and the remaining slots get a free
 * default state. Every group is wired through BindGroup, which clamps its capacity and falls back
 * to the spare array. Later code can therefore index groupBullets without a null check. Graphics
 * are stored only after their group is bound, because SetRecordHandle writes into the bound
 * records and drops any handle past capacity.
 */
#include "objects/player_setup.h"

#include <algorithm>

#include "core/game_state.h"
#include "objects/model_visibility.h"
#include "platform/kit_image.h"
#include "platform/kit_math.h"
#include "platform/kit_model.h"

namespace {

// Six player indices share three characters, and index / 2 picks the character. For example,
// indices 4 and 5 both use character 2, and they differ only in their shot groups, damage and bomb
// name.
constexpr int kPlayerIndexCount = 6;
constexpr int kCharacterCount = 3;
constexpr int kMaxGraphics = 12;

// Per-character files plus the thrust that SetUpPlayer copies into player.thrust.
struct CharacterAssets {
  const char* fullModel;
  const char* lowModel;
  const char* optionImageB;
  const char* optionImageA;
  const char* portrait;
  const char* faces[6];
  float thrust;
};

// Indexed by playerIndex / 2. optionImageB and optionImageA go to state.playerImageB and
// state.playerImageA, and faces fills state.playerFaces in order.
constexpr CharacterAssets kCharacters[kCharacterCount] = {
    {"Model/Kaelo/md.pmd",
     "Model/Kaelo/low/md.mv1",
     "image/inyouL.png",
     "image/inyouR.png",
     "image/kaelo.png",
     {"image/face/Kaelo/face0.png", "image/face/Kaelo/face1.png", "image/face/Kaelo/face2.png",
      "image/face/Kaelo/face3.png", "image/face/Kaelo/face4.png", "image/face/Kaelo/face5.png"},
     24.0f},
    {"Model/Vennar/md.pmd",
     "Model/Vennar/low/md.mv1",
     "image/Y.png",
     "image/Y.png",
     "image/vennar.png",
     {"image/face/Vennar/face0.png", "image/face/Vennar/face1.png", "image/face/Vennar/face2.png",
      "image/face/Vennar/face3.png", "image/face/Vennar/face4.png", "image/face/Vennar/face5.png"},
     28.0f},
    {"Model/Tirsa/md.pmd",
     "Model/Tirsa/low/md.mv1",
     "shot/normal/O.png",
     "shot/normal/O.png",
     "image/tirsa.png",
     {"image/face/Tirsa/face0.png", "image/face/Tirsa/face1.png", "image/face/Tirsa/face2.png",
      "image/face/Tirsa/face3.png", "image/face/Tirsa/face4.png", "image/face/Tirsa/face5.png"},
     26.0f},
};

// One of the player's own groups: its layout and the graphics of its first
// records (models or images, one path per record).
struct PlayerGroup {
  int group;
  int arrayEntry;
  int capacity;
  int type;
  int pierce;
  float radius;
  float drawScale;  // 0: the field is not written
  // Picks ModelLoad over LoadImageFile for every path in graphics.
  bool models;
  // Read up to the first null or kMaxGraphics entries. A path whose record lies beyond the group's
  // clamped capacity is still loaded, but SetRecordHandle drops its handle.
  const char* graphics[kMaxGraphics];
};

// Only index 4 fills all seven rows. The other indices pad with {-1}, and SetUpPlayer skips any
// row whose group is negative.
constexpr int kGroupsPerIndex = 7;

// Groups 0, 1, 2 (and 18-21 for index 4) by player index; unused rows have
// group -1.
constexpr PlayerGroup kPlayerGroups[kPlayerIndexCount][kGroupsPerIndex] = {
    // clang-format off
    {
        {0, 0, 300, 0, 0, 5.0f, 1.0f, false, {"shot/own/K/Kamulet.png"}},
        {1, 1, 300, 0, 0, 5.0f, 1.0f, false, {"shot/own/K/KamuletB.png"}},
        {2, 3, 30, 0, 0, 15.0f, 1.0f, false,
         {"shot/own/K/S0.png", "shot/own/K/S1.png", "shot/own/K/S2.png", "shot/own/K/S3.png", "shot/own/K/S4.png",
          "shot/own/K/S5.png", "shot/own/K/S6.png", "shot/own/K/S7.png", "shot/own/K/S8.png", "shot/own/K/S9.png",
          "shot/own/K/S10.png", "shot/own/K/S11.png"}},
        {-1}, {-1}, {-1}, {-1},
    },
    {
        {0, 0, 300, 0, 0, 5.0f, 1.0f, false, {"shot/own/K/Kamulet.png"}},
        {1, 1, 100, 4, 0, 5.0f, 0.0f, true, {"shot/own/K/Kneedle.mv1"}},
        {2, 3, 4, 3, 0, 200.0f, 0.0f, true,
         {"shot/own/K/bom_r.mv1", "shot/own/K/bom_r.mv1", "shot/own/K/bom_b.mv1", "shot/own/K/bom_b.mv1"}},
        {-1}, {-1}, {-1}, {-1},
    },
    {
        {0, 0, 300, 0, 0, 3.0f, 1.0f, false, {"shot/normal/Q.png"}},
        {1, 1, 300, 4, 0, 5.0f, 0.0f, true, {"shot/own/V/VTshot.mv1"}},
        {2, 3, 200, 0, 0, 20.0f, 1.0f, false,
         {"shot/own/V/star_b.png", "shot/own/V/star_m.png", "shot/own/V/star_r.png"}},
        {-1}, {-1}, {-1}, {-1},
    },
    {
        {0, 0, 300, 0, 0, 3.0f, 1.0f, false, {"shot/normal/Q.png"}},
        {1, 1, 6, 2, 0, 3.5f, 1.0f, true, {"shot/own/V/L.mv1"}},
        {2, 3, 9, 3, 0, 30.0f, 1.0f, false,
         {"shot/normal/B.png", "shot/normal/V.png", "shot/normal/P.png", "shot/normal/R.png", "shot/normal/O.png",
          "shot/normal/Y.png", "shot/normal/G.png", "shot/normal/M.png", "shot/normal/Q.png"}},
        {-1}, {-1}, {-1}, {-1},
    },
    // clang-format on
    {
        {0, 0, 300, 0, 0, 5.0f, 1.0f, false, {"shot/own/Ti/Y.png"}},
        {1, 1, 100, 4, 0, 5.0f, 0.0f, true, {"shot/own/Ti/petal.mv1"}},
        {2, 3, 2, 4, 1, 10.0f, 1.0f, true, {"shot/own/Ti/sankaku.mv1", "shot/own/Ti/maru.mv1"}},
        {18, 4, 500, 0, 0, 5.0f, 1.0f, false, {"shot/normal/W.png"}},
        {19, 5, 500, 0, 0, 5.0f, 1.0f, false, {"shot/normal/P.png"}},
        {20, 6, 500, 0, 1, 40.0f, 1.0f, false, {"shot/normal/W.png"}},
        {21, 7, 500, 0, 1, 40.0f, 1.0f, false, {"shot/normal/P.png"}},
    },
    // clang-format off
    {
        {0, 0, 300, 0, 0, 5.0f, 1.0f, false, {"shot/own/Ti/Y.png"}},
        {1, 1, 100, 1, 0, 4.5f, 1.0f, false, {"shot/own/Ti/R.png"}},
        {2, 3, 5, 4, 1, 40.0f, 0.0f, true,
         {"shot/own/Ti/Y.mv1", "shot/own/Ti/R.mv1", "shot/own/Ti/M.mv1", "shot/own/Ti/B.mv1", "shot/own/Ti/V.mv1"}},
        {-1}, {-1}, {-1}, {-1},
    },
    // clang-format on
};

// The groups shared by every player index; the images go into record 0
// (group 6 also record 1).
struct CommonGroup {
  int group;
  int arrayEntry;
  int capacity;
  int type;
  float radius;
  // Picks ModelLoad over LoadImageFile for graphic0 and graphic1.
  bool model;
  const char* graphic0;
  // Null means only record 0 gets a graphic.
  const char* graphic1;
};

// Groups 3-12, bound before the player's own groups. Their arrays are not allocated here:
// BindGroup reads whatever size the entry has, so an empty entry leaves the group on the spare
// array with capacity 0.
constexpr CommonGroup kCommonGroups[] = {
    {3, 2, 100, 0, 1.0f, false, "shot/system/graze.png", nullptr},
    {4, 9, 3000, 0, 2.0f, false, "shot/system/bonus.png", nullptr},
    {5, 8, 100, 0, 3.0f, false, "shot/system/ten.png", nullptr},
    {6, 10, 100, 0, 3.0f, false, "shot/system/power.png", "shot/system/powerB.png"},
    {7, 13, 300, 0, 5.0f, false, "shot/system/hit.png", nullptr},
    {8, 15, 300, 0, 1.0f, false, "shot/system/auraB.png", nullptr},
    {9, 14, 300, 0, 1.0f, false, "shot/system/auraR.png", nullptr},
    {10, 16, 200, 4, 1.0f, true, "shot/system/wave.mv1", nullptr},
    {11, 11, 2, 0, 5.0f, false, "shot/system/bomb.png", nullptr},
    {12, 12, 2, 0, 5.0f, false, "shot/system/up1.png", nullptr},
};

// Per player index. SetUpPlayer copies a row into state.shotDamage[0..2], and ShotDamageOf returns
// it.
constexpr PlayerShotDamage kShotDamage[kPlayerIndexCount] = {
    {3.0f, 1.2f, 18.0f}, {3.0f, 3.2f, 20.0f}, {1.5f, 4.0f, 25.0f},
    {1.5f, 0.9f, 6.0f},  {2.5f, 1.4f, 5.0f},  {2.5f, 1.0f, 20.0f},
};

// The bomb of each shot type, shown by the bomb banner.
constexpr const char* kBombNames[kPlayerIndexCount] = {
    "符「陽光の環」",   "符「蒼の障壁」",   "星符「流れ星の雨」",
    "彩符「九色の光」", "花符「三角と円」", "花符「五色の花弁」",
};

// Index 1's four barrier objects face out along these axes.
constexpr Vector3 kBarrierForward[4] = {{-1, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, -1}};

// Shared up vector of every Actor set up here and of index 1's barrier records.
constexpr Vector3 kUpAxis{0.0f, 1.0f, 0.0f};

// A group's capacity, never more than the records of the array it points at
// nor beyond a 16-bit count; a group without records points at the spare
// array.
void BindGroup(Actor& actor, int group, BulletArrayTable& table, int entry, int capacity) {
  Bullet* data = BulletArrayData(table, entry);
  const int records = BulletArraySize(table, entry);
  // Worked cases: capacity 300 over a 200-record array gives 200. Capacity 40000 over a
  // 50000-record array gives 32767, which still fits the int16_t field.
  int bounded = std::min({capacity, records, 32767});
  // A negative pool size or a missing array gives 0.
  if (bounded < 0 || data == nullptr) bounded = 0;
  actor.groupCapacity[group] = static_cast<int16_t>(bounded);
  actor.groupFreeTail[group] = 0;  // new records: none known free yet
  // Even a zero-capacity group points at real memory, the spare array, rather than at null.
  actor.groupBullets[group] = bounded > 0 ? data : BulletArrayData(table, kSpareBulletArray);
}

// type is narrowed to int16_t, so it must fit that range.
void SetGroupShape(Actor& actor, int group, int type, float radius, float drawScale) {
  actor.groupType[group] = static_cast<int16_t>(type);
  actor.groupRadius[group] = radius;
  actor.groupDrawScale[group] = drawScale;
}

// Stores a loaded handle into record `record` of a group, when the group has
// that record.
void SetRecordHandle(Actor& actor, int group, int record, KitHandle handle) {
  // Also skips groups clamped to 0, such as one bound to the spare array.
  if (record < actor.groupCapacity[group]) actor.groupBullets[group][record].handle = handle;
}

KitHandle LoadGraphic(const char* path, bool model) { return model ? ModelLoad(path) : LoadImageFile(path); }

// Allocates the entry at the listed capacity before binding, so BindGroup's clamp normally leaves
// that capacity as listed. It then writes the shape fields directly, because pierce and a
// conditional draw scale are outside SetGroupShape.
void SetUpPlayerGroup(Actor& player, const PlayerGroup& g, BulletArrayTable& table) {
  AllocateBulletArray(table, g.arrayEntry, g.capacity);
  BindGroup(player, g.group, table, g.arrayEntry, g.capacity);
  player.groupType[g.group] = static_cast<int16_t>(g.type);
  player.groupPierce[g.group] = static_cast<int16_t>(g.pierce);
  player.groupRadius[g.group] = g.radius;
  // A row with 0 keeps whatever draw scale the group already held.
  if (g.drawScale != 0.0f) player.groupDrawScale[g.group] = g.drawScale;
  for (int r = 0; r < kMaxGraphics && g.graphics[r] != nullptr; ++r) {
    SetRecordHandle(player, g.group, r, LoadGraphic(g.graphics[r], g.models));
  }
}

// The bomb objects that need more than their graphic.
void FinishBombObjects(Actor& player, int playerIndex) {
  constexpr int kBombGroup = 2;
  // Index 1: four half-transparent barrier records, each given up and one kBarrierForward axis.
  // The loop stops early if the group holds fewer records.
  if (playerIndex == 1) {
    for (int r = 0; r < 4 && r < player.groupCapacity[kBombGroup]; ++r) {
      Bullet& b = player.groupBullets[kBombGroup][r];
      SetModelOpacity(b.handle, 0.5f);
      b.up = kUpAxis;
      b.forward = kBarrierForward[r];
      // The model is oriented toward -forward, the opposite of the stored forward.
      OrientModelByAxes(b.handle, -b.forward, b.up, 0.0f);
    }
  } else if (playerIndex == 5) {
    // Index 5: five records set to 0.6 opacity; the other indices need nothing beyond their
    // graphic.
    for (int r = 0; r < 5 && r < player.groupCapacity[kBombGroup]; ++r) {
      SetModelOpacity(player.groupBullets[kBombGroup][r].handle, 0.6f);
    }
  }
}

KitHandle LoadPlayerModel(const CharacterAssets& c, int modelQuality) {
  // Quality 0 loads the full model; any other value loads the low model and scales it to a tenth.
  if (modelQuality == 0) return ModelLoad(c.fullModel);
  const KitHandle model = ModelLoad(c.lowModel);
  ScaleModel(model, Vector3{0.1f, 0.1f, 0.1f});
  return model;
}

void SetUpPlayer(GameState& state, Actor& player, BulletArrayTable& table) {
  player.behaviourNumber = 0;
  player.radius = 1.0f;
  player.mass = 46.0f;
  player.kind = 0;
  player.portraitWidth = 400;
  player.forward = Vector3{0.0f, 0.0f, -1.0f};
  player.up = kUpAxis;

  // Order matters: common groups first, then groups 13 and up and groups 0-2 on the spare array.
  // The per-index rows afterwards rebind the groups they list; for index 4 that includes 18-21.
  for (const CommonGroup& g : kCommonGroups) {
    BindGroup(player, g.group, table, g.arrayEntry, g.capacity);
    SetGroupShape(player, g.group, g.type, g.radius, 1.0f);
  }

  for (int g = 13; g < kGroupCount; ++g) {
    BindGroup(player, g, table, kSpareBulletArray, 0);
    SetGroupShape(player, g, 0, 5.0f, 1.0f);
  }
  // Groups 0-2 start on the spare array so that they stay valid with capacity 0 if the index check
  // below fails.
  for (int g = 0; g < 3; ++g) BindGroup(player, g, table, kSpareBulletArray, 0);

  const int index = state.playerIndex;
  // An index outside 0-5 skips the model, images, own groups, damage, bomb name and bomb objects.
  if (index >= 0 && index < kPlayerIndexCount) {
    const CharacterAssets& c = kCharacters[index / 2];
    GiveActorModel(player, LoadPlayerModel(c, state.modelQuality));
    state.playerImageB = LoadImageFile(c.optionImageB);
    state.playerImageA = LoadImageFile(c.optionImageA);
    player.portraitImage = LoadImageFile(c.portrait);
    for (int f = 0; f < 6; ++f) state.playerFaces[f] = LoadImageFile(c.faces[f]);
    for (const PlayerGroup& g : kPlayerGroups[index]) {
      if (g.group >= 0) SetUpPlayerGroup(player, g, table);
    }
    player.thrust = c.thrust;
    SetRecordText(state.bombName, kBombNames[index]);
    const PlayerShotDamage d = kShotDamage[index];
    state.shotDamage[0] = d.group0;
    state.shotDamage[1] = d.group1;
    state.shotDamage[2] = d.group2;
    FinishBombObjects(player, index);
  }

  // Common graphics are stored last, whatever the index, into records 0 and 1 of groups already
  // bound above.
  for (const CommonGroup& g : kCommonGroups) {
    SetRecordHandle(player, g.group, 0, LoadGraphic(g.graphic0, g.model));
    if (g.graphic1 != nullptr) SetRecordHandle(player, g.group, 1, LoadGraphic(g.graphic1, g.model));
  }
}

// Each group g is bound to array entry kBossBulletArrayFirst + g at poolSizes[g], clamped by
// BindGroup. Those entries are not allocated here.
void SetUpBoss(Actor& boss, BulletArrayTable& table, const std::int32_t (&poolSizes)[kGroupCount]) {
  boss.lockTarget = 0;
  boss.life = 1000.0f;
  boss.behaviourNumber = 0;
  boss.mass = 30.0f;
  boss.radius = 40.0f;
  boss.kind = 1;
  boss.role = 0;
  boss.thrust = 24.0f;
  boss.forward = Vector3{0.0f, 0.0f, 1.0f};
  boss.up = kUpAxis;
  for (int g = 0; g < kGroupCount; ++g) {
    SetGroupShape(boss, g, 0, 5.0f, 1.5f);
    BindGroup(boss, g, table, kBossBulletArrayFirst + g, poolSizes[g]);
  }
}

// life -1, kind -1 and model -1 make up the free state. Every group is left with capacity 0 on the
// spare array.
void SetUpFreeSlot(Actor& a, BulletArrayTable& table) {
  a.model = -1;
  a.modelShown = 0;
  a.modelGiven = 0;
  a.lockTarget = 0;
  a.life = -1.0f;
  a.kind = -1;
  a.mass = 30.0f;
  a.radius = 30.0f;
  a.thrust = 24.0f;
  a.forward = Vector3{0.0f, 0.0f, 1.0f};
  a.up = kUpAxis;
  a.behaviourNumber = 0;
  for (int g = 0; g < kGroupCount; ++g) {
    SetGroupShape(a, g, 0, 5.0f, 1.5f);
    BindGroup(a, g, table, kSpareBulletArray, 0);
  }
}

}  // namespace

const char* PlayerModelPath(int character, int modelQuality) {
  // An out-of-range character gives nullptr; any quality other than 0 gives the low model.
  if (character < 0 || character >= kCharacterCount) return nullptr;
  return modelQuality == 0 ? kCharacters[character].fullModel : kCharacters[character].lowModel;
}

PlayerShotDamage ShotDamageOf(int playerIndex) {
  // An out-of-range index gives all-zero damage.
  if (playerIndex < 0 || playerIndex >= kPlayerIndexCount) return PlayerShotDamage{0.0f, 0.0f, 0.0f};
  return kShotDamage[playerIndex];
}

// actors must hold kActorCount entries. Slot 0 is the player, slot 1 the boss, and the rest are
// free.
void PlayerSetup(GameState& state, Actor* actors, BulletArrayTable& table,
                 const std::int32_t (&bulletPoolSizes)[kGroupCount]) {
  SetUpPlayer(state, actors[0], table);
  SetUpBoss(actors[1], table, bulletPoolSizes);
  for (int slot = 2; slot < kActorCount; ++slot) SetUpFreeSlot(actors[slot], table);
}

/*
 * Turns a stage's StageContent into loaded state: RunContentLoader clears the decor state, then
 * walks the content's list of LoaderSteps up to End, calling one helper per step that reads its
 * part of the content and writes into GameState or the Actor array. The boss is Actor 1, enemy
 * runs fill from Actor 2, and the midboss and third character models go to the last and
 * second-to-last Actors. Rows gated on player index or difficulty are skipped when they do not
 * match, and keep sentinels leave a field untouched. StageContentOf and StageContentLoader index
 * the nine contents in the same stage order.
 */
#include "stage/content_loader.h"

#include <cstdio>

#include "core/game_state.h"
#include "core/stage_index.h"
#include "objects/model_visibility.h"
#include "platform/kit_3d.h"
#include "platform/kit_draw2d.h"
#include "platform/kit_image.h"
#include "platform/kit_model.h"
#include "platform/kit_random.h"
#include "platform/kit_sound.h"
#include "platform/kit_text_encoding.h"
#include "scripts/spell_cards.h"

extern const StageContent kStage1Content;
extern const StageContent kTutorialContent;
extern const StageContent kStage2Content;
extern const StageContent kStage3Content;
extern const StageContent kStage4Content;
extern const StageContent kStage5Content;
extern const StageContent kStage6Content;
extern const StageContent kExtraContent;
extern const StageContent kPhantasmContent;

namespace {

constexpr std::size_t kPhaseNameBound = 60;
constexpr std::size_t kTitleBound = 30;

Vector3 Uniform(float s) { return Vector3{s, s, s}; }

// Only player indexes 0-5 can match, so any other index skips every row gated this way; a mask of
// 0 matches no player.
bool PlayerMatches(std::uint8_t players, int playerIndex) {
  return playerIndex >= 0 && playerIndex < 6 && (players & PlayerBit(playerIndex)) != 0;
}

bool BandMatches(DifficultyBand band, int difficulty) {
  switch (band) {
    case DifficultyBand::Any:
      return true;
    case DifficultyBand::EasyNormal:
      return difficulty <= 1;
    case DifficultyBand::HardUp:
      return difficulty >= 2;
  }
  return true;
}

// A character model by the model quality: 0 the full model unscaled, 1 the
// light model scaled by 0.1; any other value loads nothing. The Actor counts
// as given its model whether or not the file loaded.
void LoadCharacterModel(const char* full, const char* low, int quality, Actor& actor) {
  if (quality == 0) {
    GiveActorModel(actor, ModelLoad(full));
  } else if (quality == 1) {
    GiveActorModel(actor, ModelLoad(low));
    ScaleModel(actor.model, Uniform(0.1f));
  }
}

void LoadBossModel(const StageContent& c, GameState& state, Actor* actors) {
  Actor& boss = actors[1];
  boss.mass = c.mass;
  if (c.midbossModelFull != nullptr) {
    LoadCharacterModel(c.midbossModelFull, c.midbossModelLow, state.modelQuality, actors[kActorCount - 1]);
  }
  // alwaysLow ignores modelQuality: the boss gets the light file scaled by 0.1 even at quality 0.
  if (c.alwaysLow) {
    LoadCharacterModel(c.bossModelLow, c.bossModelLow, 1, boss);
  } else {
    LoadCharacterModel(c.bossModelFull, c.bossModelLow, state.modelQuality, boss);
  }
  if (c.thirdModelFull != nullptr && PlayerMatches(c.thirdPlayers, state.playerIndex)) {
    LoadCharacterModel(c.thirdModelFull, c.thirdModelLow, state.modelQuality, actors[kActorCount - 2]);
  }
}

void LoadGroups(const StageContent& c, const GameState& state, Actor& boss) {
  for (int i = 0; i < c.groupCount; ++i) {
    const GroupGraphic& g = c.groups[i];
    // Rows naming a group outside 0 to kGroupCount - 1, or not matching player and band, change
    // nothing.
    if (g.group < 0 || g.group >= kGroupCount) continue;
    if (!PlayerMatches(g.players, state.playerIndex) || !BandMatches(g.band, state.difficulty)) continue;
    Bullet* bullets = boss.groupBullets[g.group];
    // The group's first graphic goes into the handle of its record 0; g.model picks a model load
    // or an image load for this and the further files.
    bullets[0].handle = g.model ? ModelLoad(g.file) : LoadImageFile(g.file);
    // Further graphics go only into records the group has.
    for (int k = 0; k < g.moreCount && k + 1 < boss.groupCapacity[g.group]; ++k) {
      // Example: capacity 3 and moreCount 5 stop k at 1, so moreFiles[0] and [1] go to records 1
      // and 2 and the rest are not loaded.
      bullets[k + 1].handle = g.model ? ModelLoad(g.moreFiles[k]) : LoadImageFile(g.moreFiles[k]);
    }
    if (g.radius != kKeepFloat) boss.groupRadius[g.group] = g.radius;
    if (g.drawScale != kKeepFloat) boss.groupDrawScale[g.group] = g.drawScale;
    if (g.type != kKeepInt) boss.groupType[g.group] = static_cast<int16_t>(g.type);
  }
}

void LoadMusic(const StageContent& c, GameState& state) {
  // bossMusicFirst changes only the load order of the two tracks; each still ends up in its own
  // field.
  if (c.bossMusicFirst && c.bossMusic != nullptr) state.bossBgm = LoadSoundFile(c.bossMusic, 3);
  if (c.stageMusic != nullptr) state.stageBgm = LoadSoundFile(c.stageMusic, 3);
  if (!c.bossMusicFirst && c.bossMusic != nullptr) state.bossBgm = LoadSoundFile(c.bossMusic, 3);
  if (c.bossMusic2 != nullptr) state.bossBgm2 = LoadSoundFile(c.bossMusic2, 3);
  // kLoopAsRoad gives the boss track the stage track's loop start, e.g. loopStartMs 12000 makes
  // both loop from 12000 ms; a loop start below 0 leaves SetLoopStart uncalled.
  const int bossLoop = c.bossLoopStartMs == kLoopAsRoad ? c.loopStartMs : c.bossLoopStartMs;
  if (c.stageMusic != nullptr && c.loopStartMs >= 0) SetLoopStart(state.stageBgm, c.loopStartMs);
  if (c.bossMusic != nullptr && bossLoop >= 0) SetLoopStart(state.bossBgm, bossLoop);
  if (c.bossMusic2 != nullptr && c.boss2LoopStartMs >= 0) SetLoopStart(state.bossBgm2, c.boss2LoopStartMs);
}

void WriteNames(const StageContent& c, GameState& state) {
  for (int i = 0; i < c.nameCount; ++i) {
    const PhaseNameRow& row = c.names[i];
    char* dest = AttackNameEntry(state, row.entry);
    if (dest == nullptr) continue;
    // A card index of 0 or more takes the name from the spell card list and ignores row.text; a
    // null name is written as an empty string.
    const char* text = row.card >= 0 ? SpellCardNameUtf8(row.card) : row.text;
    CopyUtf8AsCp932(dest, kPhaseNameBound + 1, text != nullptr ? text : "");
  }
}

// Copies through the first 0 inclusive but never more than length values: {1, -2, -3, 0} with
// length 8 writes four values and leaves dest[4] to dest[7] as they were.
void CopySequence(std::int32_t* dest, int length, const std::int32_t* source) {
  for (int k = 0; k < length; ++k) {
    dest[k] = source[k];
    if (source[k] == 0) break;
  }
}

// Clamps to the five rows of SequenceByDifficulty: -1 reads row 0, 7 reads row 4.
int DifficultyRow(int difficulty) { return difficulty < 0 ? 0 : (difficulty > 4 ? 4 : difficulty); }

void WriteAttackTables(const StageContent& c, GameState& state) {
  for (int i = 0; i < c.slotCount; ++i) {
    const AttackSlotValues& v = c.slots[i];
    // Time and life are each skipped on their own, so a row can set one and keep the other.
    if (std::int32_t* t = AttackTimeEntry(state, v.entry); t != nullptr && v.time != kKeepInt) *t = v.time;
    if (std::int32_t* l = AttackLifeEntry(state, v.entry); l != nullptr && v.life != kKeepInt) *l = v.life;
  }
  const int row = DifficultyRow(state.difficulty);
  const SequenceByDifficulty* boss = c.bossSequence;
  // bossSequenceByPlayer is indexed by player index directly, so a content that sets it needs six
  // rows; other player indexes fall back to bossSequence.
  if (c.bossSequenceByPlayer != nullptr && state.playerIndex >= 0 && state.playerIndex < 6) {
    boss = &c.bossSequenceByPlayer[state.playerIndex];
  }
  if (boss != nullptr) CopySequence(state.bossSequence, kBossSlots, boss->byDifficulty[row]);
  if (c.midbossSequence != nullptr) {
    CopySequence(state.midbossSequence, kMidbossSlots, c.midbossSequence->byDifficulty[row]);
  }
}

void LoadFacesAndTexts(const StageContent& c, GameState& state) {
  for (int i = 0; i < c.faceCount && i < 14; ++i) {
    char path[128];
    // Directory faces are numbered from 0, e.g. i = 2 loads face2.png in the content's face
    // directory; at most 14 fit in bossFaces.
    std::snprintf(path, sizeof path, "image/face/%s/face%d.png", c.faceDirectory, i);
    state.bossFaces[i] = LoadImageFile(path);
  }
  // The explicit list runs after the directory loop, so faceFiles[i] replaces a directory face at
  // the same index.
  for (int i = 0; i < c.faceFileCount && i < 14; ++i) state.bossFaces[i] = LoadImageFile(c.faceFiles[i]);
  if (c.stageCaption != nullptr) SetRecordText(state.stageSongCaption, c.stageCaption);
  if (c.bossCaption != nullptr) SetRecordText(state.bossSongCaption, c.bossCaption);
  if (c.bossCaption2 != nullptr) SetRecordText(state.bossSongCaption2, c.bossCaption2);
  if (c.title != nullptr) CopyUtf8AsCp932(state.stageTitle, kTitleBound + 1, c.title);
  if (c.logo != nullptr) state.stageLogoImage = LoadImageFile(c.logo);
  if (c.speakerTitle != nullptr) SetRecordText(state.bossDialogue.title, c.speakerTitle);
  if (c.speakerName != nullptr) SetRecordText(state.bossDialogue.name, c.speakerName);
  if (c.midbossSpeakerTitle != nullptr) SetRecordText(state.midbossDialogue.title, c.midbossSpeakerTitle);
  if (c.midbossSpeakerName != nullptr) SetRecordText(state.midbossDialogue.name, c.midbossSpeakerName);
}

// Negative or too-large face numbers give no face; otherwise the address of the state's handle
// slot is stored, so a later change to that slot shows in the entry.
const KitHandle* FaceRef(KitHandle* faces, int count, int index) {
  return (index >= 0 && index < count) ? &faces[index] : nullptr;
}

void WriteConversation(const Conversation& talk, GameState& state, DialogueTable& table) {
  // Conversations longer than kDialogueEntries are cut to that many entries.
  table.entryCount = talk.count < kDialogueEntries ? talk.count : kDialogueEntries;
  for (int e = 0; e < talk.count && e < kDialogueEntries; ++e) {
    const DialogueRow& row = talk.rows[e];
    const char* lines[2] = {"", ""};
    for (int line = 0; line < row.lineCount && line < 2; ++line) {
      if (talk.texts[e][line] != nullptr) lines[line] = talk.texts[e][line];
    }
    AddDialogueEntry(table, e, lines[0], lines[1], row.leftMode, row.rightMode,
                     FaceRef(state.playerFaces, 6, row.leftFace), FaceRef(state.bossFaces, 14, row.rightFace));
  }
}

void WriteDialogue(const StageContent& c, GameState& state) {
  // PlayerGroup picks one of three conversation sets: player 3 reads set 1.
  const int group = PlayerGroup(state.playerIndex);
  // Both counts are cleared first, so a content without conversations leaves no entries from an
  // earlier stage.
  state.bossDialogue.entryCount = 0;
  state.midbossDialogue.entryCount = 0;
  if (c.conversations != nullptr) WriteConversation(c.conversations[group], state, state.bossDialogue);
  if (c.midbossConversations != nullptr) {
    WriteConversation(c.midbossConversations[group], state, state.midbossDialogue);
  }
}

Vector3 RandomProportions() {
  const int x = RandomUpTo(20);
  const int y = RandomUpTo(20);
  const int z = RandomUpTo(20);
  // Each axis gets its draw / 100 + 0.1, so a draw of 7 scales that axis by 0.17.
  return Vector3{x / 100.0f + 0.1f, y / 100.0f + 0.1f, z / 100.0f + 0.1f};
}

void ScaleEnemy(const EnemyRun& run, const GameState& state, KitHandle model) {
  switch (run.scaleRule) {
    case EnemyScale::Uniform:
      // A Uniform scale of 0 means no scaling; LightModelOnly scales only a light model and has no
      // such check.
      if (run.scale != 0.0f) ScaleModel(model, Uniform(run.scale));
      break;
    case EnemyScale::RandomPerAxis:
      ScaleModel(model, RandomProportions());
      break;
    case EnemyScale::LightModelOnly:
      if (state.modelQuality == 1) ScaleModel(model, Uniform(run.scale));
      break;
  }
}

void FillEnemyPool(const StageContent& c, const GameState& state, Actor* actors) {
  for (int r = 0; r < c.runCount; ++r) {
    const EnemyRun& run = c.runs[r];
    const int first = run.first < 2 ? 2 : run.first;  // slots 0 and 1 are never enemies
    for (int i = first; i <= run.last && i < kActorCount; ++i) {
      Actor& a = actors[i];
      if (run.cloneBoss) {
        // Clones whatever model Actor 1 holds, so the boss model comes from this content only if
        // L1 runs before L9.
        GiveActorModel(a, CloneModel(actors[1].model));
        ScaleEnemy(run, state, a.model);
      } else if (run.model == nullptr) {
        // Without a model file the Actor gets handle -2 and, if the run names a sprite, a portrait
        // image.
        GiveActorModel(a, -2);
        if (run.sprite != nullptr) a.portraitImage = LoadImageFile(run.sprite);
      } else {
        // With cloneFirst only the run's first Actor loads the file: a run of 5 to 8 loads once
        // into Actor 5 and clones it for 6, 7 and 8, each then scaled on its own, so RandomPerAxis
        // gives each its own proportions.
        GiveActorModel(a, (run.cloneFirst && i != first) ? CloneModel(actors[first].model) : ModelLoad(run.model));
        ScaleEnemy(run, state, a.model);
      }
      if (run.opacity != kNoOpacity) SetModelOpacity(a.model, run.opacity);
      a.life = 0.0f;
      a.timer = 0.0f;
      a.portraitWidth = run.spriteSize;
      a.kind = static_cast<int16_t>(run.kind);
    }
  }
}

KitHandle PlaceModelByOps(const PlacedModel& m, KitHandle model) {
  // Ops apply in string order, so "SP" scales before placing and "PS" places first; unknown
  // letters are ignored and a null ops string does nothing.
  for (const char* op = m.ops; op != nullptr && *op != '\0'; ++op) {
    switch (*op) {
      case 'S':
        ScaleModel(model, m.scale);
        break;
      case 'P':
        PlaceModel(model, m.position);
        break;
      case 'R':
        RotateModelEuler(model, m.rotation);
        break;
      case 'O':
        SetModelOpacity(model, m.opacity);
        break;
      default:
        break;
    }
  }
  return model;
}

void SetFogAndClear(const StageContent& c);

bool HasOp(const char* ops, char op) {
  for (const char* p = ops; p != nullptr && *p != '\0'; ++p) {
    if (*p == op) return true;
  }
  return false;
}

// The row's model or image, loaded or cloned as the row says.
KitHandle LoadRowGraphic(GameState& state, const PlacedModel& m) {
  // Images ignore cloneOf; a cloneOf of 0 or more copies whatever that decor slot holds, so its
  // source row has to come earlier in the list, and a missing slot clones kNoHandle.
  if (m.source == DecorSource::Image) return LoadImageFile(m.file);
  if (m.cloneOf < 0) return ModelLoad(m.file);
  const KitHandle* source = DecorModelSlot(state, m.cloneOf);
  return CloneModel(source != nullptr ? *source : kNoHandle);
}

// Into the arena, or into a decor slot whose shown flag and opacity the game
// keeps: a slot filled here starts as a loaded model does, whether or not the
// file loaded, and its opacity op is kept too.
void PlaceDecorRow(const StageContent& c, GameState& state, const PlacedModel& m, int row) {
  // A fog row only sets fog and clear colour; its file, ops and slot are not used.
  if (m.slot == kFogSlot) {
    SetFogAndClear(c);
    return;
  }
  // A Keep row loads nothing and only reapplies its ops to the model already in the slot.
  const bool keep = m.source == DecorSource::Keep;
  if (m.slot == kArenaSlot) {
    if (!keep) state.arenaModel = LoadRowGraphic(state, m);
    PlaceModelByOps(m, state.arenaModel);
    return;
  }
  // kRowSlot puts the row in the decor slot of its own row number: row 4 fills slot 4.
  const int index = m.slot == kRowSlot ? row : m.slot;
  KitHandle* slot = DecorModelSlot(state, index);
  if (slot == nullptr) return;
  if (!keep) PutDecorModel(state, index, LoadRowGraphic(state, m), m.source == DecorSource::Model);
  PlaceModelByOps(m, *slot);
  // Only a row whose ops contain 'O' records its opacity in the decor state.
  if (HasOp(m.ops, 'O')) SetDecorOpacity(state, index, m.opacity);
}

void BuildArenaAndDecor(const StageContent& c, GameState& state) {
  // The arena loads before the decor rows, so an arena row with Keep source reworks it, and
  // decorExtra runs after every row.
  if (c.arena != nullptr) state.arenaModel = PlaceModelByOps(*c.arena, ModelLoad(c.arena->file));
  for (int i = 0; i < c.decorCount; ++i) PlaceDecorRow(c, state, c.decor[i], i);
  if (c.decorExtra != nullptr) c.decorExtra(state);
  if (c.setsColours) {
    for (int k = 0; k < 3; ++k) {
      state.normalBackground[k] = c.normalBackground[k];
      state.spellBackground[k] = c.spellBackground[k];
    }
    state.spellTint = c.spellTint;
  }
}

void SetFogAndClear(const StageContent& c) {
  if (c.setsFog) SetFogRgb(c.fogColour[0], c.fogColour[1], c.fogColour[2]);
  // The clear colour reuses fogColour, so a content setting both gets the same colour for each.
  if (c.setsClearColour) SetClearColor(c.fogColour[0], c.fogColour[1], c.fogColour[2]);
}

}  // namespace

void AddDialogueEntry(DialogueTable& table, int entry, const char* firstLine, const char* secondLine, int leftMode,
                      int rightMode, const KitHandle* leftFace, const KitHandle* rightFace) {
  if (entry < 0 || entry >= kDialogueEntries) return;
  SetRecordText(table.lines[entry][0], firstLine != nullptr ? firstLine : "");
  SetRecordText(table.lines[entry][1], secondLine != nullptr ? secondLine : "");
  table.leftMode[entry] = leftMode;
  table.rightMode[entry] = rightMode;
  table.leftFace[entry] = leftFace;
  table.rightFace[entry] = rightFace;
}

int PlayerGroup(int playerIndex) {
  if (playerIndex <= 1) return 0;
  if (playerIndex <= 3) return 1;
  return 2;
}

void RunContentLoader(const StageContent& c, GameState& state, Actor* actors) {
  Actor& boss = actors[1];
  ForgetDecorState(state);
  // A null order runs no steps; steps run as listed, and a step listed twice runs twice.
  for (const LoaderStep* step = c.order; step != nullptr && *step != LoaderStep::End; ++step) {
    switch (*step) {
      case LoaderStep::L1:
        LoadBossModel(c, state, actors);
        break;
      case LoaderStep::L2:
        LoadGroups(c, state, boss);
        break;
      case LoaderStep::L3:
        // Some stages load the portrait at each attempt instead; the width
        // is set here all the same.
        if (c.portrait != nullptr) boss.portraitImage = LoadImageFile(c.portrait);
        boss.portraitWidth = 400;
        break;
      case LoaderStep::L4:
        LoadMusic(c, state);
        break;
      case LoaderStep::L5:
        WriteNames(c, state);
        break;
      case LoaderStep::L6:
        WriteAttackTables(c, state);
        break;
      case LoaderStep::L7:
        LoadFacesAndTexts(c, state);
        break;
      case LoaderStep::L8:
        WriteDialogue(c, state);
        break;
      case LoaderStep::L9:
        FillEnemyPool(c, state, actors);
        break;
      case LoaderStep::L10:
        BuildArenaAndDecor(c, state);
        break;
      case LoaderStep::L11:
        ShowActorModel(boss, 0);
        break;
      case LoaderStep::L12:
        SetFogAndClear(c);
        break;
      case LoaderStep::End:
        break;
    }
  }
}

const StageContent* StageContentOf(int stageIndex) {
  static const StageContent* const kContents[9] = {
      &kStage1Content, &kStage2Content, &kStage3Content,   &kStage4Content,   &kStage5Content,
      &kStage6Content, &kExtraContent,  &kPhantasmContent, &kTutorialContent,
  };
  if (stageIndex < 0 || stageIndex >= kStageIndexCount) return nullptr;
  return kContents[stageIndex];
}

KeptGroups KeptGroupsOf(int stageIndex) {
  const StageContent* content = StageContentOf(stageIndex);
  return content == nullptr ? KeptGroups{} : content->keptGroups;
}

std::uint8_t GroupDrawFlags(const StageContent* content, int owner, int group) {
  if (content == nullptr) return 0;
  std::uint8_t flags = 0;
  // Flags of every matching rule are OR-ed: a group 3 rule for any owner with flags 1 plus one for
  // owner 1 with flags 4 give owner 1 flags 5 and owner 2 flags 1.
  for (int i = 0; i < content->groupDrawRuleCount; ++i) {
    const GroupDrawRule& r = content->groupDrawRules[i];
    if (r.group == group && (r.owner == kAnyOwner || r.owner == owner)) flags |= r.flags;
  }
  return flags;
}

const FigureRow* FigureNow(const StageContent* content, int section, int slot, int sectionFrame) {
  if (content == nullptr) return nullptr;
  // The first matching row wins, so rows for the same section and slot must list later fromFrame
  // values first: with 0 listed before 300, the 300 row is never returned.
  for (int i = 0; i < content->figureCount; ++i) {
    const FigureRow& f = content->figures[i];
    const bool inSection = f.section == kAnySection || f.section == section;
    const bool inSlot = f.slot == kAnySlot || f.slot == slot;
    if (inSection && inSlot && sectionFrame >= f.fromFrame) return &f;
  }
  return nullptr;
}

void LoadStage1Content(GameState& state, Actor* actors) { RunContentLoader(kStage1Content, state, actors); }
void LoadStage2Content(GameState& state, Actor* actors) { RunContentLoader(kStage2Content, state, actors); }
void LoadStage3Content(GameState& state, Actor* actors) { RunContentLoader(kStage3Content, state, actors); }
void LoadStage4Content(GameState& state, Actor* actors) { RunContentLoader(kStage4Content, state, actors); }
void LoadStage5Content(GameState& state, Actor* actors) { RunContentLoader(kStage5Content, state, actors); }
void LoadStage6Content(GameState& state, Actor* actors) { RunContentLoader(kStage6Content, state, actors); }
void LoadExtraContent(GameState& state, Actor* actors) { RunContentLoader(kExtraContent, state, actors); }
void LoadPhantasmContent(GameState& state, Actor* actors) { RunContentLoader(kPhantasmContent, state, actors); }
void LoadTutorialContent(GameState& state, Actor* actors) { RunContentLoader(kTutorialContent, state, actors); }

void StageContentLoader(GameState& state, Actor* actors) {
  static void (*const kLoaders[9])(GameState&, Actor*) = {LoadStage1Content, LoadStage2Content,   LoadStage3Content,
                                                          LoadStage4Content, LoadStage5Content,   LoadStage6Content,
                                                          LoadExtraContent,  LoadPhantasmContent, LoadTutorialContent};
  if (state.stageIndex < 0 || state.stageIndex >= kStageIndexCount) return;
  kLoaders[state.stageIndex](state, actors);
}

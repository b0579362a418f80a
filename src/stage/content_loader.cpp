#include "stage/content_loader.h"

#include <cstdio>

#include "platform/kit_3d.h"
#include "platform/kit_draw2d.h"
#include "platform/kit_image.h"
#include "platform/kit_model.h"
#include "platform/kit_sound.h"
#include "platform/kit_text_encoding.h"
#include "scripts/spell_cards.h"
#include "shell/base/game_state.h"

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

void LoadBossModel(const StageContent& c, GameState& state, Actor& boss) {
  boss.mass = c.mass;
  if (c.alwaysLow || state.modelQuality == 1) {
    boss.model = ModelLoad(c.bossModelLow);
    ScaleModel(boss.model, Uniform(0.1f));
  } else if (state.modelQuality == 0) {
    boss.model = ModelLoad(c.bossModelFull);
  }
}

void LoadGroups(const StageContent& c, Actor& boss) {
  for (int i = 0; i < c.groupCount; ++i) {
    const GroupGraphic& g = c.groups[i];
    if (g.group < 0 || g.group >= kGroupCount) continue;
    boss.groupBullets[g.group][0].handle = g.model ? ModelLoad(g.file) : LoadImageFile(g.file);
    if (g.radius != kKeepFloat) boss.groupRadius[g.group] = g.radius;
    if (g.drawScale != kKeepFloat) boss.groupDrawScale[g.group] = g.drawScale;
    if (g.type != kKeepInt) boss.groupType[g.group] = static_cast<int16_t>(g.type);
  }
}

void LoadMusic(const StageContent& c, GameState& state) {
  if (c.bossMusicFirst && c.bossMusic != nullptr) state.bossBgm = LoadSoundFile(c.bossMusic, 3);
  if (c.stageMusic != nullptr) state.stageBgm = LoadSoundFile(c.stageMusic, 3);
  if (!c.bossMusicFirst && c.bossMusic != nullptr) state.bossBgm = LoadSoundFile(c.bossMusic, 3);
  if (c.loopStartMs >= 0) {
    if (c.stageMusic != nullptr) SetLoopStart(state.stageBgm, c.loopStartMs);
    if (c.bossMusic != nullptr) SetLoopStart(state.bossBgm, c.loopStartMs);
  }
}

void WriteNames(const StageContent& c, GameState& state) {
  for (int i = 0; i < c.nameCount; ++i) {
    const PhaseNameRow& row = c.names[i];
    char* dest = AttackNameEntry(state, row.entry);
    if (dest == nullptr) continue;
    const char* text = row.card >= 0 ? SpellCardNameUtf8(row.card) : row.text;
    CopyUtf8AsCp932(dest, kPhaseNameBound + 1, text != nullptr ? text : "");
  }
}

void CopySequence(std::int32_t* dest, int length, const std::int32_t* source) {
  for (int k = 0; k < length; ++k) {
    dest[k] = source[k];
    if (source[k] == 0) break;
  }
}

int DifficultyRow(int difficulty) { return difficulty < 0 ? 0 : (difficulty > 4 ? 4 : difficulty); }

void WriteAttackTables(const StageContent& c, GameState& state) {
  for (int i = 0; i < c.slotCount; ++i) {
    const AttackSlotValues& v = c.slots[i];
    if (std::int32_t* t = AttackTimeEntry(state, v.entry); t != nullptr && v.time != kKeepInt) *t = v.time;
    if (std::int32_t* l = AttackLifeEntry(state, v.entry); l != nullptr && v.life != kKeepInt) *l = v.life;
  }
  const int row = DifficultyRow(state.difficulty);
  const SequenceByDifficulty* boss = c.bossSequence;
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
    std::snprintf(path, sizeof path, "image/face/%s/face%d.png", c.faceDirectory, i);
    state.bossFaces[i] = LoadImageFile(path);
  }
  if (c.stageCaption != nullptr) SetRecordText(state.stageSongCaption, c.stageCaption);
  if (c.bossCaption != nullptr) SetRecordText(state.bossSongCaption, c.bossCaption);
  if (c.title != nullptr) CopyUtf8AsCp932(state.stageTitle, kTitleBound + 1, c.title);
  if (c.logo != nullptr) state.stageLogoImage = LoadImageFile(c.logo);
  if (c.speakerTitle != nullptr) SetRecordText(state.bossDialogue.title, c.speakerTitle);
  if (c.speakerName != nullptr) SetRecordText(state.bossDialogue.name, c.speakerName);
  if (c.midbossSpeakerTitle != nullptr) SetRecordText(state.midbossDialogue.title, c.midbossSpeakerTitle);
  if (c.midbossSpeakerName != nullptr) SetRecordText(state.midbossDialogue.name, c.midbossSpeakerName);
}

const KitHandle* FaceRef(KitHandle* faces, int count, int index) {
  return (index >= 0 && index < count) ? &faces[index] : nullptr;
}

void WriteConversation(const Conversation& talk, GameState& state, DialogueTable& table) {
  for (int e = 0; e < talk.count && e < kDialogueEntries; ++e) {
    const DialogueRow& row = talk.rows[e];
    for (int line = 0; line < 2; ++line) {
      const char* text = line < row.lineCount ? talk.texts[e][line] : "";
      SetRecordText(table.lines[e][line], text != nullptr ? text : "");
    }
    table.rightMode[e] = row.rightMode;
    table.leftMode[e] = row.leftMode;
    table.rightFace[e] = FaceRef(state.bossFaces, 14, row.rightFace);
    table.leftFace[e] = FaceRef(state.playerFaces, 6, row.leftFace);
  }
}

void WriteDialogue(const StageContent& c, GameState& state) {
  const int group = PlayerGroup(state.playerIndex);
  if (c.conversations != nullptr) WriteConversation(c.conversations[group], state, state.bossDialogue);
  if (c.midbossConversations != nullptr) {
    WriteConversation(c.midbossConversations[group], state, state.midbossDialogue);
  }
}

void FillEnemyPool(const StageContent& c, Actor* actors) {
  for (int r = 0; r < c.runCount; ++r) {
    const EnemyRun& run = c.runs[r];
    const int first = run.first < 2 ? 2 : run.first;  // slots 0 and 1 are never enemies
    for (int i = first; i <= run.last && i < kActorCount; ++i) {
      Actor& a = actors[i];
      if (run.model == nullptr) {
        a.model = -2;
        if (run.sprite != nullptr) a.portraitImage = LoadImageFile(run.sprite);
      } else {
        a.model = (run.cloneFirst && i != first) ? CloneModel(actors[first].model) : ModelLoad(run.model);
        if (run.scale != 0.0f) ScaleModel(a.model, Uniform(run.scale));
      }
      a.life = 0.0f;
      a.timer = 0.0f;
      a.portraitWidth = run.spriteSize;
      a.kind = static_cast<int16_t>(run.kind);
    }
  }
}

KitHandle PlaceModelByOps(const PlacedModel& m, KitHandle model) {
  for (const char* op = m.ops; op != nullptr && *op != '\0'; ++op) {
    switch (*op) {
      case 'S': ScaleModel(model, m.scale); break;
      case 'P': PlaceModel(model, m.position); break;
      case 'R': RotateModelEuler(model, m.rotation); break;
      default: break;
    }
  }
  return model;
}

void BuildArenaAndDecor(const StageContent& c, GameState& state) {
  if (c.arena != nullptr) state.arenaModel = PlaceModelByOps(*c.arena, ModelLoad(c.arena->file));
  for (int i = 0; i < c.decorCount; ++i) {
    const PlacedModel& m = c.decor[i];
    KitHandle* slot = DecorModelSlot(state, i);
    if (slot == nullptr) continue;
    const KitHandle* source = m.cloneOf >= 0 ? DecorModelSlot(state, m.cloneOf) : nullptr;
    *slot = PlaceModelByOps(m, m.cloneOf >= 0 ? CloneModel(source != nullptr ? *source : kNoHandle)
                                              : ModelLoad(m.file));
  }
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
  if (c.setsClearColour) SetClearColor(c.fogColour[0], c.fogColour[1], c.fogColour[2]);
}

}  // namespace

int PlayerGroup(int playerIndex) {
  if (playerIndex <= 1) return 0;
  if (playerIndex <= 3) return 1;
  return 2;
}

void RunContentLoader(const StageContent& c, GameState& state, Actor* actors) {
  Actor& boss = actors[1];
  for (const LoaderStep* step = c.order; step != nullptr && *step != LoaderStep::End; ++step) {
    switch (*step) {
      case LoaderStep::L1: LoadBossModel(c, state, boss); break;
      case LoaderStep::L2: LoadGroups(c, boss); break;
      case LoaderStep::L3:
        if (c.portrait != nullptr) {
          boss.portraitImage = LoadImageFile(c.portrait);
          boss.portraitWidth = 400;
        }
        break;
      case LoaderStep::L4: LoadMusic(c, state); break;
      case LoaderStep::L5: WriteNames(c, state); break;
      case LoaderStep::L6: WriteAttackTables(c, state); break;
      case LoaderStep::L7: LoadFacesAndTexts(c, state); break;
      case LoaderStep::L8: WriteDialogue(c, state); break;
      case LoaderStep::L9: FillEnemyPool(c, actors); break;
      case LoaderStep::L10: BuildArenaAndDecor(c, state); break;
      case LoaderStep::L11: ShowModel(boss.model, 0); break;
      case LoaderStep::L12: SetFogAndClear(c); break;
      case LoaderStep::End: break;
    }
  }
}

const StageContent* StageContentOf(int stageIndex) {
  static const StageContent* const kContents[9] = {
      &kStage1Content, &kStage2Content, &kStage3Content,   &kStage4Content,   &kStage5Content,
      &kStage6Content, &kExtraContent,  &kPhantasmContent, &kTutorialContent,
  };
  if (stageIndex < 0 || stageIndex >= 9) return nullptr;
  return kContents[stageIndex];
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
  static void (*const kLoaders[9])(GameState&, Actor*) = {
      LoadStage1Content, LoadStage2Content, LoadStage3Content,
      LoadStage4Content, LoadStage5Content, LoadStage6Content, LoadExtraContent, LoadPhantasmContent,
      LoadTutorialContent};
  if (state.stageIndex < 0 || state.stageIndex >= 9) return;
  kLoaders[state.stageIndex](state, actors);
}

// The records of the game's own files: "Config.dat" (ConfigRecord),
// "Score.dat" (ScoreBlock) and "Replay/rep%d.dat" (ReplayHeader followed by
// the ReplayInputBuffer). Each record's memory layout is its file layout:
// little-endian 32-bit ints and floats, bytes, no padding; the sizes and
// offsets are pinned by static_asserts below, so a file is read and written
// as one block of bytes.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

static_assert(std::endian::native == std::endian::little, "the save files are little-endian images of the records");

// Every setting of the game. A ConfigRecord made with `ConfigRecord{}` holds
// the defaults (the values before "Config.dat" is read).
struct ConfigRecord {
  std::int32_t lives = 8;          // 1..8
  std::int32_t bombs = 3;          // 0..3
  std::int32_t bgmVolume = 255;    // 0..255
  std::int32_t seVolume = 127;     // 0..255
  std::int32_t screenMode = 0;     // 0 window, 1 full screen
  std::int32_t turnMode = 0;       // 0 off, 1 hold, 2 constant
  std::int32_t cameraMode = 0;     // 0 off, 1 hold, 2 constant
  std::int32_t initialCamera = 1;  // 0 directly behind, 1 diagonally above
  std::int32_t modelQuality = 0;   // 0 MMD models, 1 low-polygon models
  std::int32_t lockMode = 0;       // 0 switch, 1 hold
  std::int32_t shotMode = 2;       // 0 switch, 1 hold, 2 constant
  std::int32_t forwardMode = 0;    // 0 two buttons together, 1 one button
  std::int32_t viewpoint = 0;      // 0 third person, 1 first person
  std::int32_t afterimage = 0;     // 0 off, 1 on
  float parallax = 0.0f;           // stereo parallax, 0 (off) to about 10.1
  float fieldOfView = 60.0f;       // degrees, 30..100
  std::int32_t cheat = 0;          // 0 off, 1 on
  std::int32_t fsaa = 0;           // 0 off, 1 on
  std::int32_t moveScheme = 0;     // ControlScheme
  std::int32_t turnScheme = 0;     // ControlScheme
  std::int32_t turnHoldKey = 0x100000;
  std::int32_t cameraScheme = 0;  // ControlScheme
  std::int32_t cameraHoldKey = 0x400000;
  std::int32_t aimScheme = 0;  // ControlScheme
  std::int32_t forwardKey = 0x80;
  std::int32_t backKey = 0x10;
  std::int32_t shotKey = 0x10000;
  std::int32_t bombKey = 0x20;
  std::int32_t aimingKey = 0x4000;
  std::int32_t lockKey = 0x100;
  std::int32_t pauseKey = 0x2000;
  std::int32_t zoomKey = 0x400;
  std::int32_t skipKey = 0x40;
  std::int32_t keyA = 0x80;
  std::int32_t keyB = 0x10;
  std::int32_t turnHoldDevice = 0;  // BindingDevice of turnHoldKey, and so on
  std::int32_t cameraHoldDevice = 0;
  std::int32_t forwardDevice = 0;
  std::int32_t backDevice = 0;
  std::int32_t shotDevice = 0;
  std::int32_t bombDevice = 0;
  std::int32_t aimingDevice = 0;
  std::int32_t lockDevice = 0;
  std::int32_t pauseDevice = 0;
  std::int32_t zoomDevice = 0;
  std::int32_t skipDevice = 0;
  std::int32_t keyADevice = 0;
  std::int32_t keyBDevice = 0;
  // The ReplayOptions: always the viewer's own, never taken from a replay.
  std::int32_t replaySpeed = 0;  // 0 x1.0, 1 x0.5, 2 x2.0, 3 MAX
  std::int32_t replaySlowTranslucent = 1;
  std::int32_t replayStageFrame = 1;
  std::int32_t replaySubtitles = 1;
  std::int32_t replayHelp = 1;
  std::int32_t replayFog = 1;
  std::int32_t replayHitEffect = 1;
};

inline constexpr std::size_t kConfigRecordSize = 220;
// The ReplayOptions are the bytes from here to the end of the record.
inline constexpr std::size_t kReplayOptionsOffset = 192;

// Binding devices: which input word a binding's code is tested in.
inline constexpr int kDevicePad = 0;    // PadWord bits 0x10 .. 0x800000
inline constexpr int kDeviceMouse = 1;  // ExtraWord: mouse buttons 0x01 .. 0x80, wheel 0x10000 / 0x20000

// ControlSchemes of the directional inputs.
inline constexpr int kSchemeArrows = 0;
inline constexpr int kSchemeWsad = 1;
inline constexpr int kSchemeRightStick = 2;
inline constexpr int kSchemeMouse = 3;
inline constexpr int kSchemeCount = 4;

// The thirteen bindings (code field, device field), in the order of their
// fields in the record.
enum class BindingId : int {
  TurnHold,
  CameraHold,
  Forward,
  Back,
  Shot,
  Bomb,
  Aiming,
  Lock,
  Pause,
  Zoom,
  Skip,
  KeyA,
  KeyB,
};
inline constexpr int kBindingCount = 13;

struct BindingFields {
  std::int32_t ConfigRecord::*code;
  std::int32_t ConfigRecord::*device;
};
inline constexpr BindingFields kBindingFields[kBindingCount] = {
    {&ConfigRecord::turnHoldKey, &ConfigRecord::turnHoldDevice},
    {&ConfigRecord::cameraHoldKey, &ConfigRecord::cameraHoldDevice},
    {&ConfigRecord::forwardKey, &ConfigRecord::forwardDevice},
    {&ConfigRecord::backKey, &ConfigRecord::backDevice},
    {&ConfigRecord::shotKey, &ConfigRecord::shotDevice},
    {&ConfigRecord::bombKey, &ConfigRecord::bombDevice},
    {&ConfigRecord::aimingKey, &ConfigRecord::aimingDevice},
    {&ConfigRecord::lockKey, &ConfigRecord::lockDevice},
    {&ConfigRecord::pauseKey, &ConfigRecord::pauseDevice},
    {&ConfigRecord::zoomKey, &ConfigRecord::zoomDevice},
    {&ConfigRecord::skipKey, &ConfigRecord::skipDevice},
    {&ConfigRecord::keyA, &ConfigRecord::keyADevice},
    {&ConfigRecord::keyB, &ConfigRecord::keyBDevice},
};

inline constexpr int kPlayerCount = 6;      // players 0-5 (character by shot type)
inline constexpr int kDifficultyCount = 5;  // 0-3 Easy..Lunatic, 4 Extra/Phantasm level
inline constexpr int kLevelCount = 6;       // 0-3 difficulties, 4 Extra, 5 Phantasm
inline constexpr int kSpellCardSlots = 80;  // SpellCardIds 0-76 use the first 77
inline constexpr int kPracticeStages = 6;   // practice stage indexes 0-5

// All progress. A ScoreBlock made with `ScoreBlock{}` is the new, all-zero one.
struct ScoreBlock {
  // Entry difficulty x 24 + player x 6 + stage: the stride per difficulty is
  // 24, so players 4 and 5 of one difficulty share their cells with players 0
  // and 1 of the next. The 5520-byte file is laid out around this; use
  // PracticeHighScoreIndex.
  std::int32_t PracticeHighScore[108];
  std::uint8_t unused432[144];  // never read or written by the game; kept as read
  std::uint8_t characterCUnlocked;
  std::uint8_t extraUnlocked;
  std::uint8_t phantasmUnlocked;
  std::uint8_t allClearShown;
  std::uint8_t ClearFlags[kLevelCount][kPlayerCount];                       // [level][player]
  std::uint8_t SpellSeen[kPlayerCount][kDifficultyCount][kSpellCardSlots];  // [player][difficulty][card]
  std::uint8_t SpellCaptured[kPlayerCount][kDifficultyCount][kSpellCardSlots];
  // Entry player x 4 + difficulty (0-3): the highest stage index reached.
  std::int32_t HighestStage[24];
  std::uint8_t NoContinueClear[kPlayerCount];
  std::uint8_t unused5518[2];  // never written; kept as read
};

inline constexpr std::size_t kScoreBlockSize = 5520;

// Index into PracticeHighScore, or -1 when an argument is out of range
// (difficulty 0-3, player 0-5, stage 0-5).
constexpr int PracticeHighScoreIndex(int difficulty, int player, int stage) {
  if (difficulty < 0 || difficulty > 3 || player < 0 || player >= kPlayerCount || stage < 0 ||
      stage >= kPracticeStages) {
    return -1;
  }
  return difficulty * 24 + player * 6 + stage;
}
// Index into HighestStage, or -1 when out of range (player 0-5, difficulty 0-3).
constexpr int HighestStageIndex(int player, int difficulty) {
  if (player < 0 || player >= kPlayerCount || difficulty < 0 || difficulty > 3) return -1;
  return player * 4 + difficulty;
}

// One stage of a replay.
struct ReplayStageRecord {
  std::int32_t lives;       // lives at the stage's start
  std::int32_t bombs;       // bombs at the stage's start
  std::int32_t power;       // shot power at the stage's start, 0..128
  std::int32_t endScore;    // score at the stage's end; 0 or below: not played
  std::int32_t seed;        // the stage's random seed
  std::int32_t firstIndex;  // where the stage's words begin in the ReplayInputBuffer
};

inline constexpr int kReplayStageCount = 9;  // stage indexes 0-8
inline constexpr std::size_t kReplayNameSize = 12;
inline constexpr std::size_t kReplayNameMaxBytes = 10;  // text bytes before the terminating zero

struct ReplayHeader {
  char name[kReplayNameSize];  // code page 932, at most 10 bytes and a zero
  // Broken-down calendar time: seconds, minutes, hours, day of month (1-31),
  // month (0-11), years since 1900, day of week, day of year, DST flag.
  std::int32_t date[9];
  std::int32_t playerIndex;  // 0-5
  std::int32_t difficulty;   // 0-3, 4 the Extra and Phantasm level
  std::int32_t continuesUsed;
  ReplayStageRecord stageRecords[kReplayStageCount];
  ConfigRecord configCopy;  // the settings the run was played with
};

inline constexpr std::size_t kReplayHeaderSize = 496;

// The input log of a run: PadWord entries 0..89999, then ExtraWord entries.
inline constexpr int kReplayFrames = 90000;
struct ReplayInputBuffer {
  std::int32_t padWords[kReplayFrames];
  std::int32_t extraWords[kReplayFrames];
};

inline constexpr std::size_t kReplayInputBufferSize = 720000;
inline constexpr std::size_t kReplayFileSize = kReplayHeaderSize + kReplayInputBufferSize;

static_assert(sizeof(ConfigRecord) == kConfigRecordSize);
static_assert(offsetof(ConfigRecord, lives) == 0);
static_assert(offsetof(ConfigRecord, screenMode) == 16);
static_assert(offsetof(ConfigRecord, modelQuality) == 32);
static_assert(offsetof(ConfigRecord, viewpoint) == 48);
static_assert(offsetof(ConfigRecord, afterimage) == 52);
static_assert(offsetof(ConfigRecord, parallax) == 56);
static_assert(offsetof(ConfigRecord, fieldOfView) == 60);
static_assert(offsetof(ConfigRecord, moveScheme) == 72);
static_assert(offsetof(ConfigRecord, turnScheme) == 76);
static_assert(offsetof(ConfigRecord, turnHoldKey) == 80);
static_assert(offsetof(ConfigRecord, cameraScheme) == 84);
static_assert(offsetof(ConfigRecord, cameraHoldKey) == 88);
static_assert(offsetof(ConfigRecord, aimScheme) == 92);
static_assert(offsetof(ConfigRecord, forwardKey) == 96);
static_assert(offsetof(ConfigRecord, skipKey) == 128);
static_assert(offsetof(ConfigRecord, keyB) == 136);
static_assert(offsetof(ConfigRecord, turnHoldDevice) == 140);
static_assert(offsetof(ConfigRecord, skipDevice) == 180);
static_assert(offsetof(ConfigRecord, keyBDevice) == 188);
static_assert(offsetof(ConfigRecord, replaySpeed) == kReplayOptionsOffset);
static_assert(offsetof(ConfigRecord, replaySlowTranslucent) == 196);
static_assert(offsetof(ConfigRecord, replayHitEffect) == 216);

static_assert(sizeof(ScoreBlock) == kScoreBlockSize);
static_assert(offsetof(ScoreBlock, PracticeHighScore) == 0);
static_assert(offsetof(ScoreBlock, unused432) == 432);
static_assert(offsetof(ScoreBlock, characterCUnlocked) == 576);
static_assert(offsetof(ScoreBlock, extraUnlocked) == 577);
static_assert(offsetof(ScoreBlock, phantasmUnlocked) == 578);
static_assert(offsetof(ScoreBlock, allClearShown) == 579);
static_assert(offsetof(ScoreBlock, ClearFlags) == 580);
static_assert(offsetof(ScoreBlock, SpellSeen) == 616);
static_assert(offsetof(ScoreBlock, SpellCaptured) == 3016);
static_assert(offsetof(ScoreBlock, HighestStage) == 5416);
static_assert(offsetof(ScoreBlock, NoContinueClear) == 5512);
static_assert(offsetof(ScoreBlock, unused5518) == 5518);

static_assert(sizeof(ReplayStageRecord) == 24);
static_assert(offsetof(ReplayStageRecord, endScore) == 12);
static_assert(offsetof(ReplayStageRecord, seed) == 16);
static_assert(offsetof(ReplayStageRecord, firstIndex) == 20);

static_assert(sizeof(ReplayHeader) == kReplayHeaderSize);
static_assert(offsetof(ReplayHeader, name) == 0);
static_assert(offsetof(ReplayHeader, date) == 12);
static_assert(offsetof(ReplayHeader, playerIndex) == 48);
static_assert(offsetof(ReplayHeader, difficulty) == 52);
static_assert(offsetof(ReplayHeader, continuesUsed) == 56);
static_assert(offsetof(ReplayHeader, stageRecords) == 60);
static_assert(offsetof(ReplayHeader, configCopy) == 276);

static_assert(sizeof(ReplayInputBuffer) == kReplayInputBufferSize);
static_assert(offsetof(ReplayInputBuffer, extraWords) == 360000);

// --- Validation of what was read -----------------------------------------

// Brings every field of a ConfigRecord that lies outside its range back to
// its default: enumerated fields and counts, the two floats (non-finite or
// out of range), and each binding that is not a valid code of its device
// (code and device together). Returns the number of fields replaced.
int SanitizeConfig(ConfigRecord& config);

// A binding's code is valid for its device: device 0 exactly one PadWord bit
// from 0x10 to 0x800000; device 1 one mouse-button bit 0x01 to 0x80, or the
// wheel codes 0x10000 and 0x20000.
bool IsBindingCode(std::int32_t device, std::int32_t code);

// Brings every HighestStage entry outside the practice stages 0-5 back to 0.
// The rest of the block holds scores and 0/1 flags that are never used as an
// index. Returns the number of entries replaced.
int SanitizeScoreBlock(ScoreBlock& score);

// True when the header may be offered for playback: player 0-5, difficulty
// 0-4 and, in every played stage record (endScore above 0), a first input
// index inside the log and a power of 0..128.
bool ReplayHeaderPlayable(const ReplayHeader& header);

// Whether a stage's input fits the log: the words of its frames 1 to
// `lastFrame` are entries firstIndex + 1 to firstIndex + lastFrame, and a
// run longer than the log stops recording at entry 89999. Only a stage that
// fits plays back exactly.
bool StageInputFitsLog(std::int64_t firstIndex, std::int64_t lastFrame);

// Marks as not played (end score -1) every played stage record whose input
// does not fit the log: its first input index lies at or past the end of the
// log, or the next record's first index (one past the stage's last word)
// lies past it. Files written before stages cut by the log's end were stored
// as not played hold such records. The stages before them stay playable.
// Returns the number of records marked.
int DropStagesPastLogEnd(ReplayHeader& header);

// Makes the stored name a zero-terminated text of at most 10 bytes that ends
// on a whole character. A name that already is one is left byte for byte.
void SanitizeReplayName(ReplayHeader& header);

// Clamps each calendar field of the date into its range (seconds 0-60,
// minutes 0-59, hours 0-23, day 1-31, month 0-11, years since 1900 0-8099,
// weekday 0-6, day of year 0-365, DST flag -1-1), so that a hand-made file
// cannot overflow the arithmetic that shows the date. A real date is kept
// as it is.
void SanitizeReplayDate(ReplayHeader& header);

// Stores a code page 932 name: at most 10 bytes, never half of a double-byte
// character, zero-terminated, the rest of the field zero.
void SetReplayName(ReplayHeader& header, std::string_view cp932);

// --- The input log, every index checked -----------------------------------

struct ReplayWords {
  std::int32_t padWord;
  std::int32_t extraWord;
};

// Stores a frame's two words at entry `index`. Outside 0..89999 nothing is
// written and the answer is false: recording stops at the end of the log
// while the run goes on.
bool RecordReplayWords(ReplayInputBuffer& buffer, int index, std::int32_t padWord, std::int32_t extraWord);
// The two words of entry `index`; outside 0..89999 both are zero.
ReplayWords ReadReplayWords(const ReplayInputBuffer& buffer, int index);

#include "core/save_records.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/kit_text_encoding.h"

namespace {

struct IntRange {
  std::int32_t ConfigRecord::*field;
  std::int32_t min;
  std::int32_t max;
};

// Every int setting with a fixed range; the binding codes are bit masks and
// are checked together with their devices instead.
constexpr IntRange kConfigIntRanges[] = {
    {&ConfigRecord::lives, 1, 8},
    {&ConfigRecord::bombs, 0, 3},
    {&ConfigRecord::bgmVolume, 0, 255},
    {&ConfigRecord::seVolume, 0, 255},
    {&ConfigRecord::screenMode, 0, 1},
    {&ConfigRecord::turnMode, 0, 2},
    {&ConfigRecord::cameraMode, 0, 2},
    {&ConfigRecord::initialCamera, 0, 1},
    {&ConfigRecord::modelQuality, 0, 1},
    {&ConfigRecord::lockMode, 0, 1},
    {&ConfigRecord::shotMode, 0, 2},
    {&ConfigRecord::forwardMode, 0, 1},
    {&ConfigRecord::viewpoint, 0, 1},
    {&ConfigRecord::afterimage, 0, 1},
    {&ConfigRecord::cheat, 0, 1},
    {&ConfigRecord::fsaa, 0, 1},
    {&ConfigRecord::moveScheme, 0, kSchemeCount - 1},
    {&ConfigRecord::turnScheme, 0, kSchemeCount - 1},
    {&ConfigRecord::cameraScheme, 0, kSchemeCount - 1},
    {&ConfigRecord::aimScheme, 0, kSchemeCount - 1},
    {&ConfigRecord::replaySpeed, 0, 3},
    {&ConfigRecord::replaySlowTranslucent, 0, 1},
    {&ConfigRecord::replayStageFrame, 0, 1},
    {&ConfigRecord::replaySubtitles, 0, 1},
    {&ConfigRecord::replayHelp, 0, 1},
    {&ConfigRecord::replayFog, 0, 1},
    {&ConfigRecord::replayHitEffect, 0, 1},
};

struct FloatRange {
  float ConfigRecord::*field;
  float min;
  float max;
};

// The option page steps parallax by 0.1 between 0 and about 10.1, so the
// stored float may sit a rounding step outside those ends.
constexpr FloatRange kConfigFloatRanges[] = {
    {&ConfigRecord::parallax, -0.1f, 10.25f},
    {&ConfigRecord::fieldOfView, 30.0f, 100.0f},
};

// Length of the leading whole characters of a name of `size` bytes that ends
// at its first zero (or at `size`), cut to `limit` bytes.
std::size_t WholeCharacterPrefix(const char* text, std::size_t size, std::size_t limit) {
  std::size_t n = 0;
  while (n < size && text[n] != '\0') {
    const bool lead = IsCp932LeadByte(static_cast<unsigned char>(text[n]));
    const std::size_t width = lead ? 2 : 1;
    // A lead byte without its trail byte (end of field or a zero) is half a
    // character: the name ends before it.
    if (lead && (n + 1 >= size || text[n + 1] == '\0')) break;
    if (n + width > limit) break;
    n += width;
  }
  return n;
}

bool IsSingleBit(std::int32_t code) { return code > 0 && (code & (code - 1)) == 0; }

}  // namespace

bool IsBindingCode(std::int32_t device, std::int32_t code) {
  if (device == kDevicePad) return IsSingleBit(code) && code >= 0x10 && code <= 0x800000;
  if (device == kDeviceMouse) return (IsSingleBit(code) && code <= 0x80) || code == 0x10000 || code == 0x20000;
  return false;
}

int SanitizeConfig(ConfigRecord& config) {
  const ConfigRecord defaults{};
  int replaced = 0;
  for (const IntRange& r : kConfigIntRanges) {
    const std::int32_t v = config.*r.field;
    if (v < r.min || v > r.max) {
      config.*r.field = defaults.*r.field;
      ++replaced;
    }
  }
  for (const FloatRange& r : kConfigFloatRanges) {
    const float v = config.*r.field;
    if (!std::isfinite(v) || v < r.min || v > r.max) {
      config.*r.field = defaults.*r.field;
      ++replaced;
    }
  }
  for (const BindingFields& b : kBindingFields) {
    if (!IsBindingCode(config.*b.device, config.*b.code)) {
      config.*b.code = defaults.*b.code;
      config.*b.device = defaults.*b.device;
      ++replaced;
    }
  }
  return replaced;
}

int SanitizeScoreBlock(ScoreBlock& score) {
  int replaced = 0;
  for (std::int32_t& stage : score.HighestStage) {
    if (stage < 0 || stage >= kPracticeStages) {
      stage = 0;
      ++replaced;
    }
  }
  return replaced;
}

bool ReplayHeaderPlayable(const ReplayHeader& header) {
  if (header.playerIndex < 0 || header.playerIndex >= kPlayerCount) return false;
  if (header.difficulty < 0 || header.difficulty >= kDifficultyCount) return false;
  for (const ReplayStageRecord& record : header.stageRecords) {
    if (record.endScore <= 0) continue;  // not played: never read
    if (record.firstIndex < 0 || record.firstIndex >= kReplayFrames) return false;
    if (record.power < 0 || record.power > 128) return false;
  }
  return true;
}

bool StageInputFitsLog(std::int64_t firstIndex, std::int64_t lastFrame) {
  return firstIndex + lastFrame < kReplayFrames;
}

int DropStagesPastLogEnd(ReplayHeader& header) {
  int dropped = 0;
  for (int k = 0; k < kReplayStageCount; ++k) {
    ReplayStageRecord& record = header.stageRecords[k];
    if (record.endScore <= 0) continue;
    // The stage's end is known from where the next stage's words begin; the
    // last record has no next one.
    const bool endsPastLog = k + 1 < kReplayStageCount && header.stageRecords[k + 1].firstIndex > kReplayFrames;
    if (record.firstIndex >= kReplayFrames || endsPastLog) {
      record.endScore = -1;
      dropped += 1;
    }
  }
  return dropped;
}

void SanitizeReplayName(ReplayHeader& header) {
  const std::size_t keep = WholeCharacterPrefix(header.name, kReplayNameSize, kReplayNameMaxBytes);
  const bool terminated = keep < kReplayNameSize && header.name[keep] == '\0';
  if (terminated) return;
  std::memset(header.name + keep, 0, kReplayNameSize - keep);
}

void SanitizeReplayDate(ReplayHeader& header) {
  struct Range {
    std::int32_t low, high;
  };
  constexpr Range kRanges[9] = {{0, 60}, {0, 59}, {0, 23}, {1, 31}, {0, 11}, {0, 8099}, {0, 6}, {0, 365}, {-1, 1}};
  for (int i = 0; i < 9; ++i) header.date[i] = std::clamp(header.date[i], kRanges[i].low, kRanges[i].high);
}

void SetReplayName(ReplayHeader& header, std::string_view cp932) {
  std::memset(header.name, 0, kReplayNameSize);
  CopyCp932Bounded(header.name, kReplayNameMaxBytes + 1, cp932);
}

bool RecordReplayWords(ReplayInputBuffer& buffer, int index, std::int32_t padWord, std::int32_t extraWord) {
  if (index < 0 || index >= kReplayFrames) return false;
  buffer.padWords[index] = padWord;
  buffer.extraWords[index] = extraWord;
  return true;
}

ReplayWords ReadReplayWords(const ReplayInputBuffer& buffer, int index) {
  if (index < 0 || index >= kReplayFrames) return {0, 0};
  return {buffer.padWords[index], buffer.extraWords[index]};
}

// The stand-in data set: what each path is made as, the pictures and sounds,
// and writing the set loose or as archives.
#include "standin_data.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>

#include "dxa_pack.h"
#include "kitformats/archive_key.h"
#include "platform/image_fixtures.h"
#include "platform/kit_glyphs.h"
#include "platform/sound_fixtures.h"
#include "standin_models.h"

namespace fs = std::filesystem;

namespace {

bool EndsWith(const std::string& s, const char* tail) {
  const std::string t(tail);
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

bool StartsWith(const std::string& s, const char* head) { return s.rfind(head, 0) == 0; }

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// FNV-1a of the path: a fixed, well-spread number per path.
uint32_t PathHash(const std::string& path) {
  uint32_t h = 2166136261u;
  for (unsigned char c : path) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

RgbaPicture DiscPicture(StandInColour c) {
  constexpr int kSize = 32;
  RgbaPicture p{kSize, kSize, std::vector<uint8_t>(kSize * kSize * 4, 0)};
  const float centre = (kSize - 1) * 0.5f;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float d = std::hypot(static_cast<float>(x) - centre, static_cast<float>(y) - centre);
      if (d > centre) continue;
      // A lighter core, so a disc reads as a bullet.
      const bool core = d < centre * 0.45f;
      uint8_t* px = &p.rgba[(y * kSize + x) * 4];
      px[0] = core ? 255 : c.r;
      px[1] = core ? 255 : c.g;
      px[2] = core ? 255 : c.b;
      px[3] = 255;
    }
  }
  return p;
}

constexpr int kPanelSize = 64;

// A panel in a dark tone of the colour with a white frame and a darker
// diagonal band, so its orientation and extent show when it is drawn; dark
// so that the white and coloured texts, the life bar and the HUD drawn over
// it read clearly.
RgbaPicture PanelPicture(StandInColour c) {
  const StandInColour ground = StandInPanelGround(c);
  RgbaPicture p{kPanelSize, kPanelSize, std::vector<uint8_t>(kPanelSize * kPanelSize * 4, 255)};
  for (int y = 0; y < kPanelSize; ++y) {
    for (int x = 0; x < kPanelSize; ++x) {
      uint8_t* px = &p.rgba[(y * kPanelSize + x) * 4];
      const bool frame = x < 3 || y < 3 || x >= kPanelSize - 3 || y >= kPanelSize - 3;
      const bool band = std::abs(x - y) < 6;
      const int k = frame ? 0 : band ? 2 : 1;
      px[0] = k == 0 ? 255 : static_cast<uint8_t>(ground.r / k);
      px[1] = k == 0 ? 255 : static_cast<uint8_t>(ground.g / k);
      px[2] = k == 0 ? 255 : static_cast<uint8_t>(ground.b / k);
    }
  }
  return p;
}

// A panel carrying its words, centred, in the text colour, at the largest
// size up to 16 pixels that fits inside the frame. Empty when no font opens.
RgbaPicture WordsPicture(StandInColour c, const std::string& words, StandInColour ink, std::string* error) {
  RgbaPicture p = PanelPicture(c);
  std::u32string text;
  for (unsigned char ch : words) text.push_back(ch);
  constexpr int kRoom = kPanelSize - 10;
  for (int size = 16; size >= 7; --size) {
    GlyphFace face;
    // Small sizes unsmoothed: crisper, and every stroke in the full colour.
    if (!OpenGlyphFace("", GlyphStyle{size, size >= 12, size >= 12}, &face, error)) return RgbaPicture{};
    const GlyphCoverage cover = RenderGlyphCoverage(face, text);
    if (cover.width > kRoom && size > 7) continue;
    const int left = (kPanelSize - cover.width) / 2;
    const int top = (kPanelSize - cover.height) / 2;
    for (int y = 0; y < cover.height; ++y) {
      for (int x = 0; x < cover.width; ++x) {
        const int px = left + x;
        const int py = top + y;
        if (px < 3 || py < 3 || px >= kPanelSize - 3 || py >= kPanelSize - 3) continue;
        const int a = cover.values[static_cast<size_t>(y) * cover.width + x];
        uint8_t* o = &p.rgba[(static_cast<size_t>(py) * kPanelSize + px) * 4];
        o[0] = static_cast<uint8_t>((ink.r * a + o[0] * (255 - a)) / 255);
        o[1] = static_cast<uint8_t>((ink.g * a + o[1] * (255 - a)) / 255);
        o[2] = static_cast<uint8_t>((ink.b * a + o[2] * (255 - a)) / 255);
      }
    }
    break;
  }
  return p;
}

// A sine tone of 0.15 s (a sound effect) at a pitch of the path.
std::vector<uint8_t> ToneWav(const std::string& path) {
  constexpr int kRate = 22050;
  const double hz = 300.0 + static_cast<double>(PathHash(path) % 900u);
  return fixtures::MakeWav(kRate, 1, fixtures::WavLayout::Signed16,
                           fixtures::Sine(kRate, 1, kRate * 15 / 100, hz, 6000.0));
}

// A one-second stereo MP3 of a low tone (music that loops).
std::vector<uint8_t> LoopMp3(const std::string& path) {
  constexpr int kRate = 44100;
  const double hz = 110.0 + static_cast<double>(PathHash(path) % 220u);
  return fixtures::EncodeMp3(kRate, 2, fixtures::Sine(kRate, 2, kRate, hz, 4000.0));
}

ColorF Float(StandInColour c) { return ColorF{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f}; }

// Scenery in a dark, muted tone of its colour, so the enemies, bullets and
// players in full colour stand out against it and the white life bar and
// texts read over it.
ColorF Muted(StandInColour c) {
  const StandInColour m = StandInSceneryColour(c);
  return Float(m);
}

bool WriteFileBytes(const fs::path& path, const std::vector<uint8_t>& bytes, std::string* error) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  if (!WriteBytes(path.string(), bytes)) {
    *error = "cannot write " + path.string();
    return false;
  }
  return true;
}

// Folds the folders of a path onto the first spelling met for them, letter
// case aside ("image/face/verdra" joins "image/face/Verdra").
std::string FoldFolders(const std::string& path, std::map<std::string, std::string>& spellings) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return path;
  const std::string folder = path.substr(0, slash);
  const auto [it, added] = spellings.emplace(Lower(folder), folder);
  return it->second + path.substr(slash);
}

}  // namespace

StandInKind StandInKindOf(const std::string& path) {
  const std::string lower = Lower(path);
  if (EndsWith(lower, ".jpg")) return StandInKind::Jpeg;
  if (EndsWith(lower, ".png")) {
    return StartsWith(lower, "shot/") || StartsWith(lower, "image/enemy/") ? StandInKind::Disc : StandInKind::Panel;
  }
  if (EndsWith(lower, ".wav")) return StandInKind::Tone;
  if (EndsWith(lower, ".mp3")) return StandInKind::Loop;
  if (EndsWith(lower, ".pmd")) return StartsWith(lower, "model/") ? StandInKind::PmdActor : StandInKind::Unknown;
  if (!EndsWith(lower, ".mv1")) return StandInKind::Unknown;
  if (StartsWith(lower, "shot/") || lower == "image/ball.mv1") return StandInKind::Shot;
  if (StartsWith(lower, "model/")) return StandInKind::Actor;
  if (lower == "image/wall.mv1") return StandInKind::Prop;
  if (StartsWith(lower, "dome/")) {
    const std::string name = lower.substr(lower.find_last_of('/') + 1);
    return name.find("dome") != std::string::npos ? StandInKind::Room : StandInKind::Prop;
  }
  return StandInKind::Unknown;
}

StandInColour StandInColourOf(const std::string& path) {
  // A hue from the hash, full saturation, bright: HSV to RGB.
  const float hue = static_cast<float>(PathHash(path) % 360u) / 60.0f;
  const int sector = static_cast<int>(hue);
  const float f = hue - static_cast<float>(sector);
  const auto level = [](float v) { return static_cast<uint8_t>(std::lround(60.0f + 195.0f * v)); };
  const uint8_t hi = level(1.0f);
  const uint8_t lo = level(0.0f);
  const uint8_t up = level(f);
  const uint8_t down = level(1.0f - f);
  switch (sector) {
    case 0:
      return {hi, up, lo};
    case 1:
      return {down, hi, lo};
    case 2:
      return {lo, hi, up};
    case 3:
      return {lo, down, hi};
    case 4:
      return {up, lo, hi};
    default:
      return {hi, lo, down};
  }
}

float StandInRoomHalfWidth(const std::string& path) {
  const std::string lower = Lower(path);
  for (const char* sunk : {"dome/talvo/dome.mv1", "dome/tutorial/dome.mv1"}) {
    if (lower == sunk) return 300.0f;
  }
  return 40.0f;
}

StandInColour StandInPanelGround(StandInColour c) {
  // A quarter of the colour: at most 64 of 255 a channel.
  return {static_cast<uint8_t>(c.r / 4), static_cast<uint8_t>(c.g / 4), static_cast<uint8_t>(c.b / 4)};
}

StandInColour StandInSceneryColour(StandInColour c) {
  // A fifth of the colour over a dark grey: 12 to 63 of 255 a channel.
  return {static_cast<uint8_t>(12 + c.r / 5), static_cast<uint8_t>(12 + c.g / 5), static_cast<uint8_t>(12 + c.b / 5)};
}

std::string StandInWordsOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  if (slash == std::string::npos || dot == std::string::npos || dot < slash) return {};
  const std::string folder = path.substr(0, slash);
  std::string stem = path.substr(slash + 1, dot - slash - 1);
  const std::string lower = Lower(path);
  if (!EndsWith(lower, ".png")) return {};
  if (StartsWith(lower, "image/logo/") || StartsWith(lower, "image/stagelogo/")) {
    if (EndsWith(stem, "_on")) stem.resize(stem.size() - 3);
    std::replace(stem.begin(), stem.end(), '_', ' ');
    return stem;
  }
  // The character pictures of the title's character choice: "image/Mkaelo.png".
  if (folder == "image" && stem.size() > 1 && stem[0] == 'M' && std::islower(static_cast<unsigned char>(stem[1]))) {
    std::string name = stem.substr(1);
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
  }
  return {};
}

bool StandInWordsSelected(const std::string& path) {
  const std::string lower = Lower(path);
  return EndsWith(lower, "_on.png");
}

std::vector<StandInFile> MakeStandInFiles(const std::string& path, std::string* error) {
  const StandInColour colour = StandInColourOf(path);
  std::vector<StandInFile> files;
  std::vector<uint8_t> bytes;
  const std::string words = StandInWordsOf(path);
  switch (StandInKindOf(path)) {
    case StandInKind::Disc:
      bytes = EncodePng(DiscPicture(colour));
      break;
    case StandInKind::Panel:
      if (words.empty()) {
        bytes = EncodePng(PanelPicture(colour));
      } else {
        const StandInColour ink = StandInWordsSelected(path) ? kStandInSelectedInk : kStandInInk;
        const RgbaPicture picture = WordsPicture(colour, words, ink, error);
        if (picture.rgba.empty()) return {};
        bytes = EncodePng(picture);
      }
      break;
    case StandInKind::Jpeg:
      bytes = EncodeJpeg(PanelPicture(colour), 90);
      break;
    case StandInKind::Room:
      bytes = StandInRoomModel(Muted(colour), StandInRoomHalfWidth(path));
      break;
    case StandInKind::Prop:
      bytes = StandInPropModel(Muted(colour));
      break;
    case StandInKind::Actor:
      bytes = StandInActorModel(Float(colour));
      break;
    case StandInKind::Shot:
      bytes = StandInShotModel(Float(colour));
      break;
    case StandInKind::Tone:
      bytes = ToneWav(path);
      break;
    case StandInKind::Loop:
      bytes = LoopMp3(path);
      break;
    case StandInKind::PmdActor: {
      bytes = StandInPmdActor(Float(colour));
      const std::string stem = path.substr(0, path.find_last_of('.'));
      const std::vector<std::vector<uint8_t>> motions = StandInPmdMotions();
      for (size_t k = 0; k < motions.size(); ++k) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%03d.vmd", static_cast<int>(k % 1000));
        files.push_back({stem + suffix, motions[k]});
      }
      break;
    }
    case StandInKind::Unknown:
      *error = "no stand-in known for " + path;
      return {};
  }
  if (bytes.empty()) {
    *error = "could not make " + path;
    return {};
  }
  files.insert(files.begin(), StandInFile{path, std::move(bytes)});
  return files;
}

bool WriteStandInSet(const std::string& directory, std::string* error) {
  std::map<std::string, std::string> spellings;
  for (const char* path : StandInPaths()) {
    const std::vector<StandInFile> files = MakeStandInFiles(path, error);
    if (files.empty()) return false;
    for (const StandInFile& f : files) {
      if (!WriteFileBytes(fs::path(directory) / FoldFolders(f.path, spellings), f.bytes, error)) return false;
    }
  }
  return true;
}

bool WriteStandInArchives(const std::string& directory, const std::string& scratch, const char* key,
                          std::string* error) {
  std::error_code ec;
  fs::remove_all(scratch, ec);
  if (!WriteStandInSet(scratch, error)) return false;
  fs::create_directories(directory, ec);
  std::vector<fs::path> tops;
  for (const fs::directory_entry& e : fs::directory_iterator(scratch, ec)) {
    if (e.is_directory()) tops.push_back(e.path());
  }
  std::sort(tops.begin(), tops.end());
  ArchiveKeyString keyString;
  StoreArchiveKeyString(&keyString, key);
  DxaWriteOptions options;
  options.key = DeriveArchiveKey(keyString);
  for (const fs::path& top : tops) {
    const fs::path archive = fs::path(directory) / (top.filename().string() + ".dxa");
    if (!PackDirectory(top.string(), archive.string(), options, error)) return false;
  }
  fs::remove_all(scratch, ec);
  return true;
}

// The stand-in data set: what each path is made as, the pictures and sounds,
// and writing the set loose or as archives.
#include "standin_data.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>

#include "core/save_files.h"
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

// A panel in a very dark tone of the colour with a thin frame (see
// StandInPictureFrame) and a darker diagonal band, so its orientation and
// extent show when it is drawn; dark so that every text drawn over it reads
// (white, yellow and red at 4.5 to 1 and more; blue and slate nearly as well
// as on black).
RgbaPicture PanelPicture(StandInColour c, StandInSize size, StandInFrame frameKind) {
  const StandInColour ground = StandInPanelGround(c);
  const int w = size.width;
  const int h = size.height;
  const int frame = frameKind == StandInFrame::None ? 0 : std::min(w, h) >= 100 ? 2 : 3;
  const uint8_t tone = frameKind == StandInFrame::Grey ? kStandInGreyFrame : 255;
  const int longest = std::max(w, h);
  RgbaPicture p{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 255)};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* px = &p.rgba[(static_cast<size_t>(y) * w + x) * 4];
      const bool edge = x < frame || y < frame || x >= w - frame || y >= h - frame;
      // The band follows the diagonal from the top-left corner to the
      // bottom-right one, about 12 pixels wide on any shape.
      const bool band = std::abs(x * h - y * w) < 6 * longest;
      const int k = edge ? 0 : band ? 2 : 1;
      px[0] = k == 0 ? tone : static_cast<uint8_t>(ground.r / k);
      px[1] = k == 0 ? tone : static_cast<uint8_t>(ground.g / k);
      px[2] = k == 0 ? tone : static_cast<uint8_t>(ground.b / k);
    }
  }
  return p;
}

// A line of words on a picture: its text, the centre of the line (pixels),
// its largest size and its colour.
struct WordsLine {
  std::string text;
  int centreX = 0;
  int centreY = 0;
  int largestSize = 16;
  StandInColour ink{};
};

// Draws the line centred on its point, at the largest size up to its own
// that fits inside the frame. False when no font opens.
bool DrawWords(RgbaPicture& p, const WordsLine& line, std::string* error) {
  std::u32string text;
  for (unsigned char ch : line.text) text.push_back(ch);
  constexpr int kFrame = 3;
  const int room = std::min(2 * line.centreX, 2 * (p.width - line.centreX)) - 2 * kFrame - 4;
  for (int size = line.largestSize; size >= 7; --size) {
    GlyphFace face;
    // Small sizes unsmoothed: crisper, and every stroke in the full colour.
    if (!OpenGlyphFace("", GlyphStyle{size, size >= 12, size >= 12}, &face, error)) return false;
    const GlyphCoverage cover = RenderGlyphCoverage(face, text);
    if (cover.width > room && size > 7) continue;
    const int left = line.centreX - cover.width / 2;
    const int top = line.centreY - cover.height / 2;
    for (int y = 0; y < cover.height; ++y) {
      for (int x = 0; x < cover.width; ++x) {
        const int px = left + x;
        const int py = top + y;
        if (px < kFrame || py < kFrame || px >= p.width - kFrame || py >= p.height - kFrame) continue;
        const int a = cover.values[static_cast<size_t>(y) * cover.width + x];
        uint8_t* o = &p.rgba[(static_cast<size_t>(py) * p.width + px) * 4];
        o[0] = static_cast<uint8_t>((line.ink.r * a + o[0] * (255 - a)) / 255);
        o[1] = static_cast<uint8_t>((line.ink.g * a + o[1] * (255 - a)) / 255);
        o[2] = static_cast<uint8_t>((line.ink.b * a + o[2] * (255 - a)) / 255);
      }
    }
    return true;
  }
  return true;
}

// A panel carrying its words: on a character picture low down, below the
// captions the choice screens write over its upper half; elsewhere centred.
RgbaPicture WordsPicture(const std::string& path, StandInColour c, const std::string& words, StandInColour ink,
                         std::string* error) {
  const StandInSize size = StandInPictureSize(path);
  RgbaPicture p = PanelPicture(c, size, StandInPictureFrame(path));
  const bool tall = 2 * size.height > 3 * size.width;
  const WordsLine line{words, size.width / 2, tall ? size.height * 3 / 4 : size.height / 2, tall ? 24 : 16, ink};
  if (!DrawWords(p, line, error)) return RgbaPicture{};
  return p;
}

// The title's backdrop: its words and the key that opens the menu, in the
// top-right corner, away from the logo, the menu items, the option rows and
// the help window the title draws over it.
RgbaPicture TitlePicture(StandInColour c, std::string* error) {
  RgbaPicture p = PanelPicture(c, StandInPictureSize("image/title.png"), StandInPictureFrame("image/title.png"));
  for (const WordsLine& line : {WordsLine{kStandInTitleWords[0], 690, 22, 16, kStandInInk},
                                WordsLine{kStandInTitleWords[1], 690, 44, 16, kStandInSelectedInk}}) {
    if (!DrawWords(p, line, error)) return RgbaPicture{};
  }
  return p;
}

// The help and dialogue window: a thin grey frame round a dark fill that
// lets half of what lies under it through, so the rows it is drawn over
// stay readable. The frame crosses texts the game draws near its edges (the
// last key-configuration row, the version, the FPS readout), so it is a
// grey that white text still reads over.
RgbaPicture WindowPicture(StandInColour c) {
  const StandInSize size = StandInPictureSize("image/window.png");
  const StandInColour ground = StandInPanelGround(c);
  RgbaPicture p{size.width, size.height, std::vector<uint8_t>(static_cast<size_t>(size.width) * size.height * 4)};
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      uint8_t* px = &p.rgba[(static_cast<size_t>(y) * size.width + x) * 4];
      const bool edge = x < 2 || y < 2 || x >= size.width - 2 || y >= size.height - 2;
      px[0] = edge ? kStandInGreyFrame : ground.r;
      px[1] = edge ? kStandInGreyFrame : ground.g;
      px[2] = edge ? kStandInGreyFrame : ground.b;
      px[3] = edge ? 255 : kStandInWindowFillAlpha;
    }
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

// Through a temporary file renamed over the old one, as the game writes its
// own files: a failed write leaves a file of an earlier set whole.
bool WriteFileBytes(const fs::path& path, const std::vector<uint8_t>& bytes, std::string* error) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  const ByteSpan part{bytes.data(), bytes.size()};
  if (!WriteFileAtomicallyUnsynced(path.c_str(), &part, 1)) {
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

float StandInPropHalfWidth(const std::string& path) { return Lower(path) == "dome/tutorial/jinja.mv1" ? 4.0f : 30.0f; }

StandInColour StandInPanelGround(StandInColour c) {
  // A sixteenth of the colour: at most 15 of 255 a channel.
  return {static_cast<uint8_t>(c.r / 16), static_cast<uint8_t>(c.g / 16), static_cast<uint8_t>(c.b / 16)};
}

StandInColour StandInSceneryColour(StandInColour c) {
  // An eighteenth of the colour over a very dark grey: 2 to 16 of 255 a
  // channel, before the stage's light and fog.
  return {static_cast<uint8_t>(2 + c.r / 18), static_cast<uint8_t>(2 + c.g / 18), static_cast<uint8_t>(2 + c.b / 18)};
}

namespace {

// The pictures drawn larger than a tile: the size of the area the game draws
// each into (a backdrop drawn at (0, 0) fills the screen; the top menu's
// items stand 40 pixels apart, the level logos 120 apart with their clear
// marks from 126 pixels on, the spell-card boxes 32 apart; the banners draw
// a portrait 400 x 400), and their frames: none on a backdrop, whose edges
// are the screen's, where texts start (the pause menu's "CHEAT ON" at the
// top); grey on the window and the portraits, whose frames cross texts (the
// score line under a portrait's top edge). A name ending in '/' stands for
// its whole folder; "image/logo/start" for start.png and start_on.png.
struct PictureShape {
  const char* name;
  StandInSize size;
  StandInFrame frame = StandInFrame::White;
};
constexpr StandInFrame kNone = StandInFrame::None;
constexpr StandInFrame kGrey = StandInFrame::Grey;
// clang-format off
constexpr PictureShape kPictureShapes[] = {
    {"image/title",        {800, 600}, kNone}, {"image/menu",         {800, 600}, kNone},
    {"image/menu2",        {800, 600}, kNone}, {"image/score",        {800, 600}, kNone},
    {"image/op",           {800, 600}, kNone}, {"image/white",        {800, 600}, kNone},
    {"image/ending/",      {800, 600}, kNone}, {"image/window",       {640, 123}, kGrey},
    {"image/kaelo",        {400, 400}, kGrey}, {"image/vennar",       {400, 400}, kGrey},
    {"image/tirsa",        {400, 400}, kGrey}, {"image/lurra",        {400, 400}, kGrey},
    {"image/glacin",       {400, 400}, kGrey}, {"image/talvo",        {400, 400}, kGrey},
    {"image/verdra",       {400, 400}, kGrey}, {"image/norwen",       {400, 400}, kGrey},
    {"image/morvyn",       {400, 400}, kGrey}, {"image/ilvane",       {400, 400}, kGrey},
    {"image/exlurra",      {400, 400}, kGrey}, {"image/dorise",       {400, 400}, kGrey},
    {"image/mkaelo",       {325, 600}},        {"image/mvennar",      {325, 600}},
    {"image/mtirsa",       {325, 600}},        {"image/stagelogo/",   {400, 40}},
    {"image/logo/start",   {160, 36}},         {"image/logo/ex",      {160, 36}},
    {"image/logo/practice", {160, 36}},        {"image/logo/spellcard", {160, 36}},
    {"image/logo/replay",  {160, 36}},         {"image/logo/tutorial", {160, 36}},
    {"image/logo/op",      {160, 36}},         {"image/logo/quit",    {160, 36}},
    {"image/logo/easy",    {120, 48}},         {"image/logo/normal",  {120, 48}},
    {"image/logo/hard",    {120, 48}},         {"image/logo/lunatic", {120, 48}},
    {"image/logo/extra",   {120, 48}},         {"image/logo/extra2",  {120, 48}},
    {"image/logo/clear/",  {26, 26}},          {"image/box/",         {28, 28}},
};
// clang-format on

const PictureShape* ShapeOf(const std::string& path) {
  const std::string lower = Lower(path);
  std::string stem = lower.substr(0, lower.find_last_of('.'));
  if (EndsWith(stem, "_on")) stem.resize(stem.size() - 3);
  for (const PictureShape& shape : kPictureShapes) {
    const std::string name = shape.name;
    const bool folder = name.back() == '/';
    if (folder ? StartsWith(lower, shape.name) : stem == name) return &shape;
  }
  return nullptr;
}

}  // namespace

StandInSize StandInPictureSize(const std::string& path) {
  const PictureShape* shape = ShapeOf(path);
  return shape != nullptr ? shape->size : StandInSize{kTileSize, kTileSize};
}

StandInFrame StandInPictureFrame(const std::string& path) {
  const PictureShape* shape = ShapeOf(path);
  return shape != nullptr ? shape->frame : StandInFrame::White;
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
    case StandInKind::Panel: {
      const std::string lower = Lower(path);
      RgbaPicture picture;
      if (lower == "image/title.png") {
        picture = TitlePicture(colour, error);
      } else if (lower == "image/window.png") {
        picture = WindowPicture(colour);
      } else if (words.empty()) {
        picture = PanelPicture(colour, StandInPictureSize(path), StandInPictureFrame(path));
      } else {
        const StandInColour ink = StandInWordsSelected(path) ? kStandInSelectedInk : kStandInInk;
        picture = WordsPicture(path, colour, words, ink, error);
      }
      if (picture.rgba.empty()) return {};
      bytes = EncodePng(picture);
      break;
    }
    case StandInKind::Jpeg:
      bytes = EncodeJpeg(PanelPicture(colour, StandInPictureSize(path), StandInPictureFrame(path)), 90);
      break;
    case StandInKind::Room:
      bytes = StandInRoomModel(Muted(colour), StandInRoomHalfWidth(path));
      break;
    case StandInKind::Prop:
      bytes = StandInPropModel(Muted(colour), StandInPropHalfWidth(path));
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

namespace {

// Packs each folder at the top of `loose` into "<folder>.dxa" in `directory`.
bool PackTopFolders(const std::string& loose, const std::string& directory, const char* key, std::string* error) {
  std::error_code ec;
  fs::create_directories(directory, ec);
  std::vector<fs::path> tops;
  for (const fs::directory_entry& e : fs::directory_iterator(loose, ec)) {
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
  return true;
}

}  // namespace

bool WriteStandInArchives(const std::string& directory, const std::string& scratch, const char* key,
                          std::string* error) {
  std::error_code ec;
  fs::remove_all(scratch, ec);
  const bool written = WriteStandInSet(scratch, error) && PackTopFolders(scratch, directory, key, error);
  fs::remove_all(scratch, ec);  // also after a failure: the loose set is only the packer's input
  return written;
}

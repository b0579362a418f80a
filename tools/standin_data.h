// A stand-in data set for the game, made entirely by our own code: every
// file the game asks for, as plain shapes in distinct colours, so the real
// game can be played and looked at without its original data. Images are
// PNG (and one JPEG) pictures, models MV1 (and PMD with VMD motions for the
// characters' full models), sounds short WAV tones, music short MP3 loops.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Every path the game asks for, as the game writes it.
std::span<const char* const> StandInPaths();

// What a path is drawn as.
enum class StandInKind {
  Disc,      // a bullet or effect sprite: a disc on a clear ground
  Panel,     // a portrait, logo, background or window: a framed panel
  Jpeg,      // a background stored as JPEG
  Room,      // a dome or arena: a large box seen from inside, muted
  Prop,      // scenery inside a dome: a flat slab, muted
  Actor,     // an enemy, boss or player model: a box with five animations
  PmdActor,  // a character's full model: a PMD box (motions beside it)
  Shot,      // a bullet model: a small octahedron
  Tone,      // a sound effect: a short WAV tone
  Loop,      // music: a short MP3 loop
  Unknown,
};

// The kind of a path by its folder and extension; Unknown when the
// generator does not know how to make it.
StandInKind StandInKindOf(const std::string& path);

// The colour of a path (r, g, b): fixed per path, and spread over hues so
// neighbouring files differ.
struct StandInColour {
  std::uint8_t r, g, b;
};
StandInColour StandInColourOf(const std::string& path);

// Pictures that stand for text (menu items, difficulty and level names, the
// title logo's pieces, the characters' names) carry their words: the file's
// name ("image/logo/start_on.png": "start", "image/Mkaelo.png": "Kaelo"),
// drawn with the game's default font. Empty for other paths.
std::string StandInWordsOf(const std::string& path);
// Words in white; a selected item's ("_on") in yellow.
inline constexpr StandInColour kStandInInk{255, 255, 255};
inline constexpr StandInColour kStandInSelectedInk{255, 224, 32};
// The title's backdrop carries the game's name (white) and the key that
// opens the menu (yellow).
inline constexpr const char* kStandInTitleWords[2] = {"QirelVasmor 3D", "press Z for the menu"};

// The size of a picture: the area the game draws it into (the whole screen
// for a backdrop drawn at (0, 0), a row of the menu for an item picture),
// and a 64 x 64 tile for the pictures the game stretches or places freely.
struct StandInSize {
  int width, height;
};
inline constexpr int kTileSize = 64;
StandInSize StandInPictureSize(const std::string& path);

// The frame round a panel: white, so its extent shows; grey (a tone white
// text still reads over) where the frame crosses texts the game draws over
// the picture; none on a backdrop that fills the screen.
enum class StandInFrame { White, Grey, None };
inline constexpr std::uint8_t kStandInGreyFrame = 96;
StandInFrame StandInPictureFrame(const std::string& path);

// The help and dialogue window ("image/window.png") is a thin grey frame round a
// dark fill of this opacity (of 255): what lies under it shows through.
inline constexpr std::uint8_t kStandInWindowFillAlpha = 128;

// Half the width of the box a dome or arena is made as. The game scales
// most domes by 40 or 50 about the camera, so a box 80 units wide holds the
// whole scene well inside the far clip; the domes it scales by only 6 and
// sinks 600 units (the third stage's, which the phantasm stage loads too, and the
// tutorial's)
// are made 600 units wide so they still enclose the camera, and the dark
// dome, not the stage's pale clear colour, lies behind the life bar and
// the HUD.
float StandInRoomHalfWidth(const std::string& path);

// Half the width of the slab a piece of scenery is made as: 30 units. The
// tutorial's shrine, which the game scales by 70, is made 4 units wide
// either side (280 once scaled): a slab 4,200 units wide reached past the
// fog's end, and its far part, in the stage's pale fog colour, lay behind
// the HUD's lives and bombs and, through the help window, the FPS readout.
float StandInPropHalfWidth(const std::string& path);

// The body of a panel made for a colour, and the tone of scenery (domes,
// arenas, slabs) made for it: so dark that texts in every colour the game
// draws read over them, the blue and slate ones within a tenth of how they
// read on black.
StandInColour StandInPanelGround(StandInColour c);
StandInColour StandInSceneryColour(StandInColour c);

// One file of the set: its path relative to the set's root and its bytes.
struct StandInFile {
  std::string path;
  std::vector<std::uint8_t> bytes;
};

// The files made for one path (a PMD model brings its five motions too).
// Empty, with the reason in *error, when the path's kind is unknown or a
// writer fails.
std::vector<StandInFile> MakeStandInFiles(const std::string& path, std::string* error);

// Writes the whole set as loose files under `directory` (created when
// missing), each through a temporary file renamed over the old one. Paths
// that differ only in letter case share the first spelling of their
// folders, as on the case-insensitive file system the game's lookup
// imitates. False with the reason on the first failure.
bool WriteStandInSet(const std::string& directory, std::string* error);

// Writes the set as archives: one archive per top-level folder
// ("image.dxa", "Model.dxa", ...) in `directory`, made by the archive
// packer from a loose set written to `scratch` (removed afterwards, after a
// failure too), with the archive key made from `key` (the game's default
// key unless it is started with another).
inline constexpr const char* kStandInArchiveKey = "VOXT";
bool WriteStandInArchives(const std::string& directory, const std::string& scratch, const char* key,
                          std::string* error);

// The kit's keyboard scan codes (the DirectInput numbering the game's data
// and key settings use) and the pad bits the keyboard sets by default. This
// is the one list of key codes; the sdlgl backend's table from SDL's scan
// codes to these is in sdlgl/sdlgl_input.cpp.
#pragma once

enum KitKey : int {
  kKeyEscape = 0x01,
  kKey1 = 0x02, kKey2 = 0x03, kKey3 = 0x04, kKey4 = 0x05, kKey5 = 0x06,
  kKey6 = 0x07, kKey7 = 0x08, kKey8 = 0x09, kKey9 = 0x0A, kKey0 = 0x0B,
  kKeyMinus = 0x0C, kKeyEquals = 0x0D, kKeyBackspace = 0x0E, kKeyTab = 0x0F,
  kKeyQ = 0x10, kKeyW = 0x11, kKeyE = 0x12, kKeyR = 0x13, kKeyT = 0x14,
  kKeyY = 0x15, kKeyU = 0x16, kKeyI = 0x17, kKeyO = 0x18, kKeyP = 0x19,
  kKeyLeftBracket = 0x1A, kKeyRightBracket = 0x1B, kKeyReturn = 0x1C, kKeyLeftControl = 0x1D,
  kKeyA = 0x1E, kKeyS = 0x1F, kKeyD = 0x20, kKeyF = 0x21, kKeyG = 0x22,
  kKeyH = 0x23, kKeyJ = 0x24, kKeyK = 0x25, kKeyL = 0x26,
  kKeySemicolon = 0x27, kKeyApostrophe = 0x28, kKeyGrave = 0x29, kKeyLeftShift = 0x2A, kKeyBackslash = 0x2B,
  kKeyZ = 0x2C, kKeyX = 0x2D, kKeyC = 0x2E, kKeyV = 0x2F, kKeyB = 0x30,
  kKeyN = 0x31, kKeyM = 0x32, kKeyComma = 0x33, kKeyPeriod = 0x34, kKeySlash = 0x35,
  kKeyRightShift = 0x36, kKeyNumpadMultiply = 0x37, kKeyLeftAlt = 0x38, kKeySpace = 0x39,
  kKeyCapsLock = 0x3A,
  kKeyF1 = 0x3B, kKeyF2 = 0x3C, kKeyF3 = 0x3D, kKeyF4 = 0x3E, kKeyF5 = 0x3F,
  kKeyF6 = 0x40, kKeyF7 = 0x41, kKeyF8 = 0x42, kKeyF9 = 0x43, kKeyF10 = 0x44,
  kKeyNumLock = 0x45, kKeyScrollLock = 0x46,
  kKeyNumpad7 = 0x47, kKeyNumpad8 = 0x48, kKeyNumpad9 = 0x49, kKeyNumpadSubtract = 0x4A,
  kKeyNumpad4 = 0x4B, kKeyNumpad5 = 0x4C, kKeyNumpad6 = 0x4D, kKeyNumpadAdd = 0x4E,
  kKeyNumpad1 = 0x4F, kKeyNumpad2 = 0x50, kKeyNumpad3 = 0x51, kKeyNumpad0 = 0x52, kKeyNumpadDecimal = 0x53,
  kKeyF11 = 0x57, kKeyF12 = 0x58,
  kKeyNumpadEnter = 0x9C, kKeyRightControl = 0x9D, kKeyNumpadDivide = 0xB5, kKeyRightAlt = 0xB8,
  kKeyHome = 0xC7, kKeyUp = 0xC8, kKeyPageUp = 0xC9, kKeyLeft = 0xCB, kKeyRight = 0xCD,
  kKeyEnd = 0xCF, kKeyDown = 0xD0, kKeyPageDown = 0xD1, kKeyInsert = 0xD2, kKeyDelete = 0xD3,
};

inline constexpr int kKeyCount = 256;

// Pad bits.
enum PadBit : int {
  kPadDown = 0x1,
  kPadLeft = 0x2,
  kPadRight = 0x4,
  kPadUp = 0x8,
  kPadButton1 = 0x10,
};

// The keyboard's default pad bits: arrows or numeric pad for the directions;
// Z, X, C, A, S, D, Q, W, Escape and Space for 0x10 to 0x2000.
struct DefaultKeyBit {
  int scanCode;
  int padBit;
};
inline constexpr DefaultKeyBit kDefaultKeyBits[] = {
    {kKeyDown, 0x1},      {kKeyNumpad2, 0x1},  {kKeyLeft, 0x2},   {kKeyNumpad4, 0x2},
    {kKeyRight, 0x4},     {kKeyNumpad6, 0x4},  {kKeyUp, 0x8},     {kKeyNumpad8, 0x8},
    {kKeyZ, 0x10},        {kKeyX, 0x20},       {kKeyC, 0x40},     {kKeyA, 0x80},
    {kKeyS, 0x100},       {kKeyD, 0x200},      {kKeyQ, 0x400},    {kKeyW, 0x800},
    {kKeyEscape, 0x1000}, {kKeySpace, 0x2000},
};

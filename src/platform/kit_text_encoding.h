// Code page 932 (Shift-JIS) text, the encoding of every text the game keeps
// in its records. Source literals are UTF-8; the kit converts at its edges
// (drawing, measuring, window title, text entry).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// True when b starts a double-byte character in code page 932.
constexpr bool IsCp932LeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Conversions; a character that has no counterpart becomes '?'.
std::string Cp932FromUtf8(std::string_view utf8);
std::string Utf8FromCp932(std::string_view cp932);

// The Unicode characters of cp932 text, into `out` (cleared first; its
// storage is kept, so a reused string allocates nothing once it is large
// enough). A byte pair with no character, a lone lead byte at the end and a
// byte that starts no character each become one '?'.
void CodePointsFromCp932(std::string_view cp932, std::u32string* out);

// Copies cp932 text into a fixed buffer of destSize bytes (destSize >= 1):
// at most destSize - 1 bytes, never half of a double-byte character, always
// zero-terminated. Returns the number of bytes copied.
std::size_t CopyCp932Bounded(char* dest, std::size_t destSize, std::string_view cp932);
// The same for a UTF-8 literal, converted first.
std::size_t CopyUtf8AsCp932(char* dest, std::size_t destSize, std::string_view utf8);

// Length in bytes of a zero-terminated text held in a fixed buffer.
std::size_t BoundedTextLength(const char* text, std::size_t capacity);

/*
 * Converts text between UTF-8 and code page 932. UTF-8 to code page 932 goes through a single
 * iconv converter, built on first use and reset before each call. Code page 932 to Unicode is
 * decoded here, byte by byte, using the kCp932DoubleByte table. Both directions turn an
 * unconvertible character into one '?'. The bounded copy helpers fit code page 932 text into
 * fixed, zero-terminated buffers without splitting a double-byte character.
 */
#include "platform/kit_text_encoding.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/kit_text_cp932_table.h"

namespace {

// UTF-8 to code page 932 through the C library's iconv; unconvertible
// input is replaced character by character.
class Converter {
 public:
  // iconv_open returns (iconv_t)-1 on failure; Run then falls back to keeping only ASCII.
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  std::string Run(std::string_view in) {
    std::string out;
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      for (char c : in) out += (static_cast<unsigned char>(c) < 0x80) ? c : '?';
      return out;
    }
    // Resets the shift state, since one static converter serves every call.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    // Copied because iconv takes a non-const char** for its input.
    std::vector<char> inBuf(in.begin(), in.end());
    char* inPtr = inBuf.data();
    size_t inLeft = inBuf.size();
    char buffer[256];
    while (inLeft > 0) {
      char* outPtr = buffer;
      size_t outLeft = sizeof buffer;
      // Output comes in 256-byte chunks. E2BIG only means the chunk filled, so the loop continues
      // with a fresh one.
      const size_t r = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
      out.append(buffer, static_cast<size_t>(outPtr - buffer));
      if (r != static_cast<size_t>(-1)) continue;
      if (errno == E2BIG) continue;
      // Invalid or truncated input: skip one character and write '?'.
      const unsigned char lead = static_cast<unsigned char>(*inPtr);
      // Skips one UTF-8 sequence by its lead byte: for example, 0xE3 skips 3 bytes and 0xC3 skips
      // 2. The count is clamped to what is left for a truncated tail.
      size_t skip = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
      if (skip > inLeft) skip = inLeft;
      inPtr += skip;
      inLeft -= skip;
      out += '?';
      // Clears any partial state left by the bad sequence before conversion resumes.
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
  }

 private:
  iconv_t cd_;
};

// The character at cp932[*pos], moving *pos past it. A lead byte takes the
// next byte with it even when the pair is no character: the pair becomes a
// single '?', as the kit has always read such text.
char32_t NextCodePoint(std::string_view cp932, std::size_t* pos) {
  const unsigned char b = static_cast<unsigned char>(cp932[*pos]);
  *pos += 1;
  if (b < 0x80) return b;
  if (b >= 0xA1 && b <= 0xDF) return 0xFF61 + (b - 0xA1);  // half-width katakana
  // A byte that is neither ASCII, katakana nor a lead byte (0x80, 0xA0, 0xFD to 0xFF) uses one
  // byte. A lead byte at the very end does the same.
  if (!IsCp932LeadByte(b) || *pos >= cp932.size()) return U'?';
  const unsigned char trail = static_cast<unsigned char>(cp932[*pos]);
  *pos += 1;
  if (trail < 0x40 || trail > 0xFC) return U'?';
  // Lead bytes map to table rows: 0x81 to 0x9F become rows 0 to 30, and 0xE0 to 0xFC become rows
  // 31 to 59; for example, 0xE0 maps to row 31.
  const int lead = b <= 0x9F ? b - 0x81 : b - 0xE0 + (0x9F - 0x81 + 1);
  const char32_t c = kCp932DoubleByte[lead][trail - 0x40];
  return c != 0 ? c : U'?';
}

void AppendUtf8(char32_t c, std::string* out) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    // Code page 932 has nothing past the 16-bit plane.
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

std::string Cp932FromUtf8(std::string_view utf8) {
  static Converter converter("CP932", "UTF-8");
  return converter.Run(utf8);
}

std::string Utf8FromCp932(std::string_view cp932) {
  std::string out;
  out.reserve(cp932.size());
  for (std::size_t pos = 0; pos < cp932.size();) AppendUtf8(NextCodePoint(cp932, &pos), &out);
  return out;
}

void CodePointsFromCp932(std::string_view cp932, std::u32string* out) {
  out->clear();
  for (std::size_t pos = 0; pos < cp932.size();) out->push_back(NextCodePoint(cp932, &pos));
}

std::size_t CopyCp932Bounded(char* dest, std::size_t destSize, std::string_view cp932) {
  if (destSize == 0) return 0;
  std::size_t n = 0;
  // Copying stops at an embedded zero byte as well as at the end of the view.
  while (n < cp932.size() && cp932[n] != '\0') {
    const bool lead = IsCp932LeadByte(static_cast<unsigned char>(cp932[n]));
    // A lead byte in the last position has no trail, so it counts as one byte.
    const std::size_t width = (lead && n + 1 < cp932.size()) ? 2 : 1;
    // Leaves room for the terminator. With destSize 3 and "a" followed by a double-byte character,
    // only "a" is copied, since 1 + 2 would pass 2.
    if (n + width > destSize - 1) break;
    n += width;
  }
  std::memcpy(dest, cp932.data(), n);
  dest[n] = '\0';
  return n;
}

std::size_t CopyUtf8AsCp932(char* dest, std::size_t destSize, std::string_view utf8) {
  return CopyCp932Bounded(dest, destSize, Cp932FromUtf8(utf8));
}

std::size_t BoundedTextLength(const char* text, std::size_t capacity) {
  // Returns capacity when no terminator lies within it.
  const void* end = std::memchr(text, '\0', capacity);
  return end ? static_cast<std::size_t>(static_cast<const char*>(end) - text) : capacity;
}

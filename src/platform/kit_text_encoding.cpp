#include "platform/kit_text_encoding.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// One conversion direction through the C library's iconv; unconvertible
// input is replaced character by character.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  std::string Run(std::string_view in, bool inputIsCp932) {
    std::string out;
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      for (char c : in) out += (static_cast<unsigned char>(c) < 0x80) ? c : '?';
      return out;
    }
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::vector<char> inBuf(in.begin(), in.end());
    char* inPtr = inBuf.data();
    size_t inLeft = inBuf.size();
    char buffer[256];
    while (inLeft > 0) {
      char* outPtr = buffer;
      size_t outLeft = sizeof buffer;
      const size_t r = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
      out.append(buffer, static_cast<size_t>(outPtr - buffer));
      if (r != static_cast<size_t>(-1)) continue;
      if (errno == E2BIG) continue;
      // Invalid or truncated input: skip one character and write '?'.
      size_t skip = 1;
      if (inputIsCp932) {
        if (IsCp932LeadByte(static_cast<unsigned char>(*inPtr)) && inLeft >= 2) skip = 2;
      } else {
        const unsigned char lead = static_cast<unsigned char>(*inPtr);
        skip = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (skip > inLeft) skip = inLeft;
      }
      inPtr += skip;
      inLeft -= skip;
      out += '?';
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
  }

 private:
  iconv_t cd_;
};

}  // namespace

std::string Cp932FromUtf8(std::string_view utf8) {
  static Converter converter("CP932", "UTF-8");
  return converter.Run(utf8, false);
}

std::string Utf8FromCp932(std::string_view cp932) {
  static Converter converter("UTF-8", "CP932");
  return converter.Run(cp932, true);
}

std::size_t CopyCp932Bounded(char* dest, std::size_t destSize, std::string_view cp932) {
  if (destSize == 0) return 0;
  std::size_t n = 0;
  while (n < cp932.size() && cp932[n] != '\0') {
    const bool lead = IsCp932LeadByte(static_cast<unsigned char>(cp932[n]));
    const std::size_t width = (lead && n + 1 < cp932.size()) ? 2 : 1;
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
  const void* end = std::memchr(text, '\0', capacity);
  return end ? static_cast<std::size_t>(static_cast<const char*>(end) - text) : capacity;
}

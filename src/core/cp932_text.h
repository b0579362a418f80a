// Screen texts: UTF-8 literals converted once to code page 932
// on first use and kept for the process, so menus and prompts draw them
// without converting (or allocating) per frame.
#pragma once

#include <string>

#include "platform/kit_text_encoding.h"

#define QV_CP932(literal)                                        \
  ([]() -> const char* {                                         \
    static const std::string converted = Cp932FromUtf8(literal); \
    return converted.c_str();                                    \
  }())

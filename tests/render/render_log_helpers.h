// Reading the kit call log of the 3D draws back as numbers.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/kit_call_log.h"

struct LoggedSprite {
  int image = 0;
  float x = 0, y = 0, z = 0, size = 0, angle = 0;
  int mode = 0, param = 0;
};

// The log lines that start with one of the given operation names.
inline std::vector<std::string> LoggedCalls(std::initializer_list<const char*> ops) {
  std::vector<std::string> out;
  for (const std::string& line : KitCallLog()) {
    for (const char* op : ops) {
      const std::string prefix = std::string(op) + " ";
      if (line.rfind(prefix, 0) == 0 || line == op) out.push_back(line);
    }
  }
  return out;
}

// The logged operation name and first number ("RenderModel 77").
inline std::vector<std::string> LoggedHeads(std::initializer_list<const char*> ops) {
  std::vector<std::string> out;
  for (const std::string& line : LoggedCalls(ops)) {
    const size_t first = line.find(' ');
    const size_t second = line.find(' ', first + 1);
    out.push_back(line.substr(0, second));
  }
  return out;
}

inline std::vector<LoggedSprite> LoggedSprites() {
  std::vector<LoggedSprite> out;
  for (const std::string& line : LoggedCalls({"DrawCameraSprite"})) {
    LoggedSprite s;
    if (std::sscanf(line.c_str(), "DrawCameraSprite %d %f %f %f %f %f blend %d %d", &s.image, &s.x, &s.y, &s.z, &s.size,
                    &s.angle, &s.mode, &s.param) == 8) {
      out.push_back(s);
    }
  }
  return out;
}

// WCAG 2 relative luminance of an sRGB colour and the contrast ratio of two
// luminances: what the stand-in set's colours and the played frames' texts
// are measured by.
#pragma once

#include <algorithm>
#include <cmath>

inline double RelativeLuminance(int r, int g, int b) {
  const auto linear = [](int v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

inline double ContrastRatio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

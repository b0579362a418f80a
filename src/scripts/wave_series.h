// The frames at which a road's wave spawns its members: start, start + step,
// ... The roads of every stage ask which member, if any, falls on the
// section clock t.
#pragma once

// `count` members: member k at start + k step.
struct Series {
  int start;
  int step;
  int count;
};

// The member k of the series that falls on t, or -1 (always -1 for a step
// that is not positive).
inline int MemberOf(const Series& s, int t) {
  if (s.step <= 0 || t < s.start || (t - s.start) % s.step != 0) return -1;
  const int k = (t - s.start) / s.step;
  return k < s.count ? k : -1;
}

// The member n of t in the series start + step n, n = 0 .. last, or -1.
inline int SeriesMember(int t, int start, int step, int last) { return MemberOf(Series{start, step, last + 1}, t); }

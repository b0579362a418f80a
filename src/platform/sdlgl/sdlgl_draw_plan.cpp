#include "platform/sdlgl/sdlgl_draw_plan.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kCellPixels = 16;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

}  // namespace

DrawFootprint UnboundedFootprint(bool depthTested) {
  DrawFootprint f;
  f.left = -kInfinity;
  f.top = -kInfinity;
  f.right = kInfinity;
  f.bottom = kInfinity;
  f.nearDepth = -kInfinity;
  f.farDepth = kInfinity;
  f.depthTested = depthTested;
  f.opaque = false;
  return f;
}

void DrawPlan::Reset(int width, int height, float nearClip) {
  for (Entry& e : batches_) spareCells_.push_back(std::move(e.cells));
  batches_.clear();
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  columns_ = (width_ + kCellPixels - 1) / kCellPixels;
  rows_ = (height_ + kCellPixels - 1) / kCellPixels;
  nearClip_ = nearClip > 0.0f ? nearClip : 1.0f;
  lastBatch_.assign(static_cast<size_t>(columns_) * rows_, -1);
}

DrawPlan::CellRange DrawPlan::Cells(const DrawFootprint& f) const {
  // One pixel of padding: rasterisation and filtering stay inside it.
  const float left = std::max(f.left - 1.0f, 0.0f);
  const float top = std::max(f.top - 1.0f, 0.0f);
  const float right = std::min(f.right + 1.0f, static_cast<float>(width_) - 1.0f);
  const float bottom = std::min(f.bottom + 1.0f, static_cast<float>(height_) - 1.0f);
  // A rectangle that is not a number covers everything.
  if (std::isnan(left) || std::isnan(top) || std::isnan(right) || std::isnan(bottom)) {
    return CellRange{0, 0, columns_ - 1, rows_ - 1};
  }
  if (right < left || bottom < top) return CellRange{0, 0, -1, -1};
  return CellRange{static_cast<int>(left) / kCellPixels, static_cast<int>(top) / kCellPixels,
                   static_cast<int>(right) / kCellPixels, static_cast<int>(bottom) / kCellPixels};
}

float DrawPlan::Margin(float depth) const {
  // A 24-bit depth buffer resolves steps of about depth^2 / (near * 2^24)
  // camera units; four of those, and a little for float rounding.
  const float d = std::fabs(depth);
  return 4.0f * d * d / (nearClip_ * 16777216.0f) + 1.0e-4f * d + 1.0e-3f;
}

bool DrawPlan::CanJoin(int batch, const DrawFootprint& f) const {
  const CellRange r = Cells(f);
  const bool opaque = f.opaque && f.depthTested;
  for (int y = r.y0; y <= r.y1; ++y) {
    for (int x = r.x0; x <= r.x1; ++x) {
      const int cell = y * columns_ + x;
      const int last = lastBatch_[static_cast<size_t>(cell)];
      for (int j = batch + 1; j <= last; ++j) {
        const Cell& c = batches_[static_cast<size_t>(j)].cells[static_cast<size_t>(cell)];
        const bool translucent = c.translucentNear < kInfinity;
        const bool opaqueThere = c.opaqueFar > -kInfinity;
        if (!c.untested && !translucent && !opaqueThere) continue;
        if (c.untested || !f.depthTested) return false;
        if (opaque) {
          // Opaque draws commute; translucent ones must lie behind it.
          if (translucent && !(f.farDepth + Margin(f.farDepth) < c.translucentNear)) return false;
        } else {
          // A translucent draw commutes only with opaque draws in front of it.
          if (translucent) return false;
          if (!(c.opaqueFar + Margin(c.opaqueFar) < f.nearDepth)) return false;
        }
      }
    }
  }
  return true;
}

int DrawPlan::AddBatch(PlannedBatch where) {
  Entry e;
  e.where = where;
  if (!spareCells_.empty()) {
    e.cells = std::move(spareCells_.back());
    spareCells_.pop_back();
  }
  e.cells.assign(static_cast<size_t>(columns_) * rows_, Cell{kInfinity, -kInfinity, false});
  batches_.push_back(std::move(e));
  return static_cast<int>(batches_.size()) - 1;
}

void DrawPlan::Record(int batch, const DrawFootprint& f) {
  const CellRange r = Cells(f);
  const bool opaque = f.opaque && f.depthTested;
  std::vector<Cell>& cells = batches_[static_cast<size_t>(batch)].cells;
  for (int y = r.y0; y <= r.y1; ++y) {
    for (int x = r.x0; x <= r.x1; ++x) {
      const size_t cell = static_cast<size_t>(y * columns_ + x);
      Cell& c = cells[cell];
      if (!f.depthTested || std::isnan(f.nearDepth) || std::isnan(f.farDepth)) {
        c.untested = true;
      } else if (opaque) {
        c.opaqueFar = std::max(c.opaqueFar, f.farDepth);
      } else {
        c.translucentNear = std::min(c.translucentNear, f.nearDepth);
      }
      lastBatch_[cell] = std::max(lastBatch_[cell], batch);
    }
  }
}

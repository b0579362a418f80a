#include "platform/sdlgl/sdlgl_draw_plan.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kCellPixels = 32;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

bool RectangleKnown(const DrawFootprint& f) {
  return !std::isnan(f.left) && !std::isnan(f.top) && !std::isnan(f.right) && !std::isnan(f.bottom);
}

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

bool ModelDrawOpaque(float opacity, bool materialsOpaque, bool depthTest, bool depthWrite) {
  return opacity == 1.0f && materialsOpaque && depthTest && depthWrite;
}

int BillboardBlendClass(int kitBlendMode) { return kitBlendMode == 3 || kitBlendMode == 11 ? kitBlendMode : 0; }

void DrawPlan::Reset(int width, int height, float nearClip) {
  for (int cell : usedCells_) {
    cells_[static_cast<size_t>(cell)].records.clear();
    cells_[static_cast<size_t>(cell)].blocks.clear();
  }
  usedCells_.clear();
  batches_.clear();
  records_.clear();
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  const int columns = (width_ + kCellPixels - 1) / kCellPixels;
  const int rows = (height_ + kCellPixels - 1) / kCellPixels;
  if (columns != columns_ || rows != rows_) {
    columns_ = columns;
    rows_ = rows;
    cells_.assign(static_cast<size_t>(columns_) * rows_, Cell{});
  }
  nearClip_ = nearClip > 0.0f ? nearClip : 1.0f;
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

bool DrawPlan::Commute(const DrawFootprint& a, const DrawFootprint& b) const {
  // Rectangles apart (with the pixel of padding on each) share no pixel. A
  // rectangle with any side that is not a number overlaps everything: one
  // unknown side leaves its extent unknown whichever way the others point.
  const bool apart = RectangleKnown(a) && RectangleKnown(b) &&
                     (a.right + 1.0f < b.left - 1.0f || b.right + 1.0f < a.left - 1.0f ||
                      a.bottom + 1.0f < b.top - 1.0f || b.bottom + 1.0f < a.top - 1.0f);
  if (apart) return true;
  if (!a.depthTested || !b.depthTested) return false;
  if (a.opaque && b.opaque) return true;
  if (a.opaque && a.farDepth + Margin(a.farDepth) < b.nearDepth) return true;
  if (b.opaque && b.farDepth + Margin(b.farDepth) < a.nearDepth) return true;
  return false;
}

bool DrawPlan::CommutesWithBlock(const DrawFootprint& f, const CellBlock& block) const {
  // Each test below is Commute's, and holds for every draw of the block when
  // it holds for the summary: their sides lie inside its rectangle, their
  // nearest depths behind its nearest, their reaches before its reach.
  const bool apart = RectangleKnown(f) && block.rectangleKnown &&
                     (f.right + 1.0f < block.left - 1.0f || block.right + 1.0f < f.left - 1.0f ||
                      f.bottom + 1.0f < block.top - 1.0f || block.bottom + 1.0f < f.top - 1.0f);
  if (apart) return true;
  if (!f.depthTested || !block.allDepthTested) return false;
  if (f.opaque && block.allOpaque) return true;
  if (f.opaque && block.nearestKnown && f.farDepth + Margin(f.farDepth) < block.nearest) return true;
  return block.allOpaque && block.reachKnown && block.reach < f.nearDepth;
}

void DrawPlan::SumUp(const int* records, CellBlock* block) const {
  CellBlock b;
  b.summed = true;
  b.left = b.top = b.nearest = kInfinity;
  b.right = b.bottom = b.reach = -kInfinity;
  b.latestBatch = -1;
  for (int i = 0; i < kBlockRecords; ++i) {
    const DrawRecord& r = records_[static_cast<size_t>(records[i])];
    const DrawFootprint& f = r.footprint;
    b.newest = std::max(b.newest, records[i]);
    b.latestBatch = std::max(b.latestBatch, r.batch);
    if (RectangleKnown(f)) {
      b.left = std::min(b.left, f.left);
      b.top = std::min(b.top, f.top);
      b.right = std::max(b.right, f.right);
      b.bottom = std::max(b.bottom, f.bottom);
    } else {
      b.rectangleKnown = false;
    }
    b.allDepthTested = b.allDepthTested && f.depthTested;
    b.allOpaque = b.allOpaque && f.opaque;
    if (std::isnan(f.nearDepth)) {
      b.nearestKnown = false;
    } else {
      b.nearest = std::min(b.nearest, f.nearDepth);
    }
    const float reach = f.farDepth + Margin(f.farDepth);
    if (std::isnan(reach)) {
      b.reachKnown = false;
    } else {
      b.reach = std::max(b.reach, reach);
    }
  }
  *block = b;
}

bool DrawPlan::CommutesWithRecords(const DrawFootprint& f, const int* records, int first, int end, int batch,
                                   int since) const {
  for (int i = end - 1; i >= first; --i) {
    if (records[i] < since) break;
    const DrawRecord& other = records_[static_cast<size_t>(records[i])];
    if (other.batch > batch && !Commute(f, other.footprint)) return false;
  }
  return true;
}

bool DrawPlan::CanJoin(int batch, const DrawFootprint& f) const {
  if (batch + 1 >= static_cast<int>(batches_.size())) return true;
  // Only records made since the next batch opened can lie in later batches.
  const int since = batches_[static_cast<size_t>(batch) + 1].firstRecord;
  const CellRange r = Cells(f);
  for (int y = r.y0; y <= r.y1; ++y) {
    for (int x = r.x0; x <= r.x1; ++x) {
      const Cell& cell = cells_[static_cast<size_t>(y * columns_ + x)];
      const int* records = cell.records.data();
      const int count = static_cast<int>(cell.records.size());
      // Newest first (a refused join meets its obstacle soonest there): the
      // records after the last whole run one by one, then the runs.
      const int whole = count / kBlockRecords;
      if (!CommutesWithRecords(f, records, whole * kBlockRecords, count, batch, since)) return false;
      if (cell.blocks.size() < static_cast<size_t>(whole)) cell.blocks.resize(static_cast<size_t>(whole));
      for (int k = whole - 1; k >= 0; --k) {
        CellBlock& block = cell.blocks[static_cast<size_t>(k)];
        const int first = k * kBlockRecords;
        if (!block.summed) SumUp(records + first, &block);
        if (block.newest < since) break;
        if (block.latestBatch <= batch || CommutesWithBlock(f, block)) continue;
        if (!CommutesWithRecords(f, records, first, first + kBlockRecords, batch, since)) return false;
      }
    }
  }
  return true;
}

int DrawPlan::AddBatch(PlannedBatch where) {
  batches_.push_back(Entry{where, static_cast<int>(records_.size())});
  return static_cast<int>(batches_.size()) - 1;
}

void DrawPlan::Record(int batch, const DrawFootprint& f) {
  const int index = static_cast<int>(records_.size());
  records_.push_back(DrawRecord{batch, f});
  const CellRange r = Cells(f);
  for (int y = r.y0; y <= r.y1; ++y) {
    for (int x = r.x0; x <= r.x1; ++x) {
      const int at = y * columns_ + x;
      Cell& cell = cells_[static_cast<size_t>(at)];
      if (cell.records.empty()) usedCells_.push_back(at);
      cell.records.push_back(index);
    }
  }
}

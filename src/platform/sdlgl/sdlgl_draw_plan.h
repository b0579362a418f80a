// The order in which queued 3D draws reach GL. Draws arrive in the kit's
// call order; each one joins the newest batch of the same GL state when it
// commutes with every draw queued after that batch, otherwise it opens a new
// batch at the end. Batches are then drawn in their order, so every pair of
// draws whose order changed is a pair that commutes, and the picture is the
// one the call order gives (up to rounding).
//
// Two draws commute at a pixel when
// - they do not both touch it (screen rectangles, padded, on a coarse grid),
// - both are opaque: depth-tested, depth-writing, alpha 1 at every fragment
//   and normal blending. Each pixel ends with the nearest fragment whatever
//   the order (only exact depth ties could differ);
// - one is opaque and lies wholly in front of the other (its farthest camera
//   depth, with a margin for depth-buffer precision, before the other's
//   nearest), and the other is depth-tested: drawn first, the opaque one
//   hides the farther one by the depth test; drawn last, it covers it.
// Anything else keeps its order: translucent draws among themselves (they
// write depth and blend), and draws without the depth test. Within a batch
// the draws keep their call order (one GL draw keeps primitive order), so a
// batch may mix kinds of draw its program handles alike (alpha-blended and
// additive billboards, small models drawn as triangles among them).
// The plan holds draws of one camera and one target; callers send it before
// either changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Where a draw may leave fragments: a rectangle of target pixels (x to the
// right, y along the target's rows) and the range of camera depths.
struct DrawFootprint {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  float nearDepth = 0.0f;
  float farDepth = 0.0f;
  bool depthTested = false;
  bool opaque = false;
};

// The footprint of draws whose extent is not known: every pixel, every depth.
DrawFootprint UnboundedFootprint(bool depthTested);

// Whether a model instance counts as opaque: full opacity, every material
// and texture opaque, drawn with the depth test and depth writes. Billboards
// and lines never count as opaque, whatever their blend mode.
bool ModelDrawOpaque(float opacity, bool materialsOpaque, bool depthTest, bool depthWrite);

// The GL blend a kit blend mode's billboards are batched under: 0 for the
// shared premultiplied blend (none, alpha, add), else the kit mode (subtract,
// multiply). Billboards of different classes never share a batch.
int BillboardBlendClass(int kitBlendMode);

// Which queue holds a batch's data, and its index there.
struct PlannedBatch {
  int owner = 0;
  int index = 0;
};

class DrawPlan {
 public:
  // Starts an empty plan for a width x height target whose projection has
  // this near clip distance (the depth-buffer margin follows from it).
  void Reset(int width, int height, float nearClip);
  bool Empty() const { return batches_.empty(); }
  int BatchCount() const { return static_cast<int>(batches_.size()); }
  const PlannedBatch& Batch(int i) const { return batches_[static_cast<size_t>(i)].where; }
  // True when a draw with footprint `f` commutes with every draw recorded in
  // batches after `batch` (so it may join `batch`).
  bool CanJoin(int batch, const DrawFootprint& f) const;
  // Opens a batch at the end; answers its index.
  int AddBatch(PlannedBatch where);
  // Records a draw that joined `batch`.
  void Record(int batch, const DrawFootprint& f);

 private:
  struct DrawRecord {
    int batch;
    DrawFootprint footprint;
  };
  struct Entry {
    PlannedBatch where;
    int firstRecord;  // records before this one are in earlier batches
  };
  struct CellRange {
    int x0, y0, x1, y1;  // inclusive; empty when x1 < x0
  };
  // What a run of kBlockRecords consecutive draws of a cell's list share:
  // the newest record, the latest batch, the rectangle around them (known
  // when no side of theirs is not a number), whether all are depth-tested
  // and all opaque, their nearest camera depth and the farthest their depths
  // reach with the depth margin (each known when no depth involved is not a
  // number). A draw that commutes with the summary commutes with every draw
  // of the run, so a join check passes the run without looking at them one
  // by one. Summed up when a join check first needs it.
  struct CellBlock {
    bool summed = false;
    int newest = 0;
    int latestBatch = 0;
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    float nearest = 0.0f;
    float reach = 0.0f;
    bool rectangleKnown = true;
    bool allDepthTested = true;
    bool allOpaque = true;
    bool nearestKnown = true;
    bool reachKnown = true;
  };
  static constexpr int kBlockRecords = 16;
  struct Cell {
    std::vector<int> records;  // draws touching the cell, in order
    // Block k sums up records[16k, 16k + 16); only whole runs have one.
    mutable std::vector<CellBlock> blocks;
  };
  CellRange Cells(const DrawFootprint& f) const;
  bool Commute(const DrawFootprint& a, const DrawFootprint& b) const;
  bool CommutesWithBlock(const DrawFootprint& f, const CellBlock& block) const;
  void SumUp(const int* records, CellBlock* block) const;
  // Whether f commutes with each of records [first, end) of a cell's list
  // that is in a batch after `batch`, newest first; records older than
  // `since` are in earlier batches.
  bool CommutesWithRecords(const DrawFootprint& f, const int* records, int first, int end, int batch,
                           int since) const;
  float Margin(float depth) const;

  int width_ = 0;
  int height_ = 0;
  int columns_ = 0;
  int rows_ = 0;
  float nearClip_ = 1.0f;
  std::vector<Entry> batches_;
  std::vector<DrawRecord> records_;      // every draw, in arrival order
  std::vector<Cell> cells_;
  std::vector<int> usedCells_;  // cells with records, to clear
};

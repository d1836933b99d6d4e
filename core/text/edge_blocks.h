// The edges of one very long line, kept by blocks of units: each block holds
// where it starts, in units and in x, and its own units' edges are measured
// again when asked for. So the line costs a few bytes a block instead of an
// edge a unit, and an edit measures its own block and moves the later ones'
// starts, never the line's tail of edges. Edges are 64-bit: a line of some
// hundred million units is wider than an int can say.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelp {

class EdgeBlocks {
 public:
  // About this many units a block: one measure of a block is cheap, and the starts of
  // a line of a gigabyte's units still fit in a few megabytes.
  static constexpr std::size_t kBlockUnits = 1024;
  // Units [first, first + count) of the line, into out.
  using ReadUnits = std::function<void(std::size_t first, std::size_t count, char16_t* out)>;
  // edges holds units.size() + 1 values, the first unit's left edge first; edges[k + 1] gets the
  // right edge of units[k]. A unit's width depends on where it stands only through the TAB stops,
  // so a block is measured from its left edge within its TAB stop: small numbers, however far right.
  using MeasureUnits = std::function<void(std::u16string_view units, std::span<int> edges)>;
  using Edge = std::int64_t;

  // TAB stops stand at every multiple of tabWidth.
  EdgeBlocks(ReadUnits read, MeasureUnits measure, int tabWidth);

  // Measures a line of `length` units from the start, block by block.
  void Measure(std::size_t length);
  // As a plain layout holds them: the left edge of each unit, and the line's width last.
  std::size_t size() const { return length_ + 1; }
  Edge operator[](std::size_t i) const;
  Edge back() const { return width_; }
  // The first index in [first, last) whose edge exceeds value (Upper) or is not below it (Lower), or last.
  std::size_t UpperBound(std::size_t first, std::size_t last, Edge value) const;
  std::size_t LowerBound(std::size_t first, std::size_t last, Edge value) const;
  // After units [column, column + removed) of the line became `inserted` new units, which
  // ReadUnits now gives. Answers the unit from which on every unit is as wide as it was.
  std::size_t Replace(std::size_t column, std::size_t removed, std::size_t inserted);
  std::size_t BlockCount() const { return blocks_.size(); }

 private:
  struct Block {
    std::size_t first = 0;  // its first unit
    Edge left = 0;          // that unit's left edge
    bool tabs = false;      // holds a TAB, which may take up a move of its left edge
  };
  struct Measured {
    std::size_t block = SIZE_MAX;
    std::vector<Edge> edges;  // of each of its units, and its right last
  };

  // Measures units [first, end) from x = left as blocks of their own, put in
  // at index `at`; answers where the last ends.
  Edge MeasureAsBlocks(std::size_t at, std::size_t first, std::size_t end, Edge left);
  // Measures units from x = left into edges (absolute), with scratch for the measure's own small numbers.
  void MeasureFrom(std::u16string_view units, Edge left, std::span<Edge> edges) const;
  // After the blocks changed: what was measured of them no longer holds.
  void Forget();
  std::size_t BlockOf(std::size_t unit) const;
  std::size_t BlockEnd(std::size_t block) const;
  Edge BlockRight(std::size_t block) const;
  // A block's edges, measured from its left when none of the recent ones holds them.
  // Valid until the next block is asked for.
  const std::vector<Edge>& EdgesOf(std::size_t block) const;
  // The first index whose edge passes value, inside the one block that holds it.
  template <typename Passes>
  std::size_t Bound(std::size_t first, std::size_t last, Passes passes) const;

  ReadUnits read_;
  MeasureUnits measure_;
  int tabWidth_;
  std::size_t length_ = 0;
  Edge width_ = 0;
  std::vector<Block> blocks_;
  // The blocks measured last, so a paint or a wrap that walks a block reads it measured once.
  mutable std::vector<Measured> recent_;
  mutable std::size_t nextRecent_ = 0;
  mutable std::size_t lastBlock_ = 0;  // the block found last: a paint asks for its edges one after another
  mutable std::u16string units_;  // reused when a block is read for measuring
  mutable std::vector<int> measured_;  // and for what its measure gives
};

// So a wrap that searches a long line's edges looks among the blocks first
// instead of measuring a block at each step of its search.
inline std::size_t UpperBoundIndex(const EdgeBlocks& edges, std::size_t first, std::size_t last,
                                   EdgeBlocks::Edge value) {
  return edges.UpperBound(first, last, value);
}
inline std::size_t LowerBoundIndex(const EdgeBlocks& edges, std::size_t first, std::size_t last,
                                   EdgeBlocks::Edge value) {
  return edges.LowerBound(first, last, value);
}

}  // namespace kelp

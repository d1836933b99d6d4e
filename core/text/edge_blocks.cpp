#include "core/text/edge_blocks.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "core/encoding/unicode.h"

namespace kelp {
namespace {

// Enough for the rows of a window and a wrap walking through them.
constexpr std::size_t kRecentBlocks = 8;

}  // namespace

EdgeBlocks::EdgeBlocks(ReadUnits read, MeasureUnits measure, int tabWidth)
    : read_(std::move(read)), measure_(std::move(measure)), tabWidth_(std::max(1, tabWidth)) {
  // Never moved once made: a caller reads one block's edges while the next is measured elsewhere.
  recent_.reserve(kRecentBlocks);
}

void EdgeBlocks::Measure(std::size_t length) {
  blocks_.clear();
  length_ = length;
  Forget();
  width_ = MeasureAsBlocks(0, 0, length, 0);
  if (blocks_.empty()) blocks_.push_back({});
}

EdgeBlocks::Edge EdgeBlocks::operator[](std::size_t i) const {
  if (i >= length_) return width_;
  const std::size_t block = BlockOf(i);
  return EdgesOf(block)[i - blocks_[block].first];
}

std::size_t EdgeBlocks::UpperBound(std::size_t first, std::size_t last, Edge value) const {
  return Bound(first, last, [value](Edge edge) { return edge > value; });
}

std::size_t EdgeBlocks::LowerBound(std::size_t first, std::size_t last, Edge value) const {
  return Bound(first, last, [value](Edge edge) { return edge >= value; });
}

template <typename Passes>
std::size_t EdgeBlocks::Bound(std::size_t first, std::size_t last, Passes passes) const {
  // Edges ascend, so the first that passes lies after the start of the last block whose left does not.
  const auto after = std::partition_point(blocks_.begin(), blocks_.end(),
                                          [&passes](const Block& block) { return !passes(block.left); });
  if (after == blocks_.begin()) return first;
  const auto block = static_cast<std::size_t>(after - blocks_.begin()) - 1;
  const std::vector<Edge>& edges = EdgesOf(block);
  const auto at = std::partition_point(edges.begin(), edges.end(), [&passes](Edge edge) { return !passes(edge); });
  const std::size_t index = blocks_[block].first + static_cast<std::size_t>(at - edges.begin());
  return std::clamp(index, first, last);
}

std::size_t EdgeBlocks::Replace(std::size_t column, std::size_t removed, std::size_t inserted) {
  // From the block of the edit's first unit to that of the unit after it: no block ends
  // in a high surrogate but the line's last, so a pair the edit made or parted is measured whole.
  const std::size_t first = BlockOf(column);
  std::size_t last = BlockOf(std::min(column + removed, length_));
  const std::size_t start = blocks_[first].first;
  // A block that edits left short takes in the next, so deleting never leaves a line of tiny blocks.
  if (BlockEnd(last) + inserted - removed - start < kBlockUnits / 2 && last + 1 < blocks_.size()) ++last;
  const Edge oldRight = BlockRight(last);
  const std::size_t end = BlockEnd(last) + inserted - removed;
  const Edge left = blocks_[first].left;
  const auto shift = static_cast<std::ptrdiff_t>(inserted) - static_cast<std::ptrdiff_t>(removed);
  const auto firstAt = blocks_.begin() + static_cast<std::ptrdiff_t>(first);
  blocks_.erase(firstAt, firstAt + static_cast<std::ptrdiff_t>(last - first + 1));
  for (auto it = blocks_.begin() + static_cast<std::ptrdiff_t>(first); it != blocks_.end(); ++it)
    it->first = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(it->first) + shift);
  length_ = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(length_) + shift);
  Forget();
  const std::size_t count = blocks_.size();
  Edge delta = MeasureAsBlocks(first, start, end, left) - oldRight;
  if (blocks_.empty()) blocks_.push_back({});
  std::size_t settled = end;
  // The later blocks keep their units' widths and move by the change in width,
  // until a TAB takes it up: a block that holds one is measured from its new left.
  std::size_t next = first + (blocks_.size() - count);
  for (; delta != 0 && next < blocks_.size(); ++next) {
    const Edge oldNextLeft = BlockRight(next);
    blocks_[next].left += delta;
    if (!blocks_[next].tabs) continue;
    delta = EdgesOf(next).back() - oldNextLeft;
    settled = BlockEnd(next);
  }
  width_ += delta;
  return settled;
}

EdgeBlocks::Edge EdgeBlocks::MeasureAsBlocks(std::size_t at, std::size_t first, std::size_t end, Edge left) {
  std::vector<Block> made;
  std::vector<Edge> edges;
  while (first < end) {
    // What would be left short after a whole block is shared with it, so no block but a line's last is short.
    const std::size_t rest = end - first;
    std::size_t count = rest <= kBlockUnits ? rest : rest < 2 * kBlockUnits ? rest / 2 : kBlockUnits;
    units_.resize(count);
    read_(first, count, units_.data());
    // A block never parts a surrogate pair: each half alone would be measured as a glyph of its own.
    if (first + count < end && count > 1 && IsHighSurrogate(units_[count - 1])) --count;
    const std::u16string_view units(units_.data(), count);
    edges.resize(count + 1);
    MeasureFrom(units, left, edges);
    made.push_back({first, left, units.find(u'\t') != std::u16string_view::npos});
    left = edges.back();
    first += count;
  }
  blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(at), made.begin(), made.end());
  return left;
}

void EdgeBlocks::Forget() {
  recent_.clear();
  nextRecent_ = 0;
  lastBlock_ = 0;
}

std::size_t EdgeBlocks::BlockOf(std::size_t unit) const {
  if (lastBlock_ < blocks_.size() && blocks_[lastBlock_].first <= unit && unit < BlockEnd(lastBlock_))
    return lastBlock_;
  const auto after = std::upper_bound(blocks_.begin(), blocks_.end(), unit,
                                      [](std::size_t value, const Block& block) { return value < block.first; });
  lastBlock_ = static_cast<std::size_t>(after - blocks_.begin()) - 1;
  return lastBlock_;
}

std::size_t EdgeBlocks::BlockEnd(std::size_t block) const {
  return block + 1 < blocks_.size() ? blocks_[block + 1].first : length_;
}

EdgeBlocks::Edge EdgeBlocks::BlockRight(std::size_t block) const {
  return block + 1 < blocks_.size() ? blocks_[block + 1].left : width_;
}

const std::vector<EdgeBlocks::Edge>& EdgeBlocks::EdgesOf(std::size_t block) const {
  for (const Measured& measured : recent_) {
    if (measured.block == block) return measured.edges;
  }
  Measured& slot = recent_.size() < kRecentBlocks ? recent_.emplace_back() : recent_[nextRecent_++ % kRecentBlocks];
  const std::size_t first = blocks_[block].first, count = BlockEnd(block) - first;
  units_.resize(count);
  read_(first, count, units_.data());
  slot.block = block;
  slot.edges.resize(count + 1);
  MeasureFrom(std::u16string_view(units_.data(), count), blocks_[block].left, slot.edges);
  return slot.edges;
}

void EdgeBlocks::MeasureFrom(std::u16string_view units, Edge left, std::span<Edge> edges) const {
  const Edge withinStop = left % tabWidth_;
  measured_.resize(units.size() + 1);
  measured_[0] = static_cast<int>(withinStop);
  measure_(units, measured_);
  for (std::size_t k = 0; k <= units.size(); ++k) edges[k] = left - withinStop + measured_[k];
}

}  // namespace kelp

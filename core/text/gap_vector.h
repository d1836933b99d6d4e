// A sequence held in one block with a gap where it was last changed, for the
// measures of a line that may be millions of units long: a key typed where
// the last one was moves none of the values behind it, and shifting all of
// them (the edges behind an insertion move right by its width) is one
// addition to the offset they share, not one per value. Moving the gap to a
// new place costs the values between the two places.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <vector>

namespace kelp {

template <typename T>
class GapVector {
 public:
  GapVector() = default;
  GapVector(std::initializer_list<T> values) { Assign(std::span<const T>(values.begin(), values.size())); }

  std::size_t size() const { return storage_.size() - GapSize(); }
  bool empty() const { return size() == 0; }

  T operator[](std::size_t i) const {
    return i < gapStart_ ? storage_[i] : static_cast<T>(storage_[i + GapSize()] + behindOffset_);
  }
  T back() const { return (*this)[size() - 1]; }

  // `count` values, each `value`, the gap at the end with room for `spare` more.
  void Assign(std::size_t count, T value, std::size_t spare = 0) {
    storage_.assign(count + spare, value);
    gapStart_ = count;
    gapEnd_ = count + spare;
    behindOffset_ = T{};
  }

  // The values, the gap at the end with room for `spare` more.
  void Assign(std::span<const T> values, std::size_t spare = 0) {
    storage_.assign(values.begin(), values.end());
    storage_.resize(values.size() + spare);
    gapStart_ = values.size();
    gapEnd_ = storage_.size();
    behindOffset_ = T{};
  }

  void Set(std::size_t i, T value) {
    if (i < gapStart_) storage_[i] = value;
    else storage_[i + GapSize()] = static_cast<T>(value - behindOffset_);
  }

  // Values [first, last) as they are, in one piece: the gap moves out of the way, behind them.
  std::span<T> Writable(std::size_t first, std::size_t last) {
    // Wholly behind the gap and without an offset to add, they are in one piece already.
    if (first >= gapStart_ && behindOffset_ == T{})
      return std::span<T>(storage_).subspan(first + GapSize(), last - first);
    if (gapStart_ < last) MoveGap(last);
    return std::span<T>(storage_).subspan(first, last - first);
  }
  std::span<const T> View(std::size_t first, std::size_t last) const {
    // The gap's place is not part of the sequence: moving it leaves every value as it was.
    return const_cast<GapVector*>(this)->Writable(first, last);
  }

  // Replaces `removed` values at `at` with `inserted` copies of `value`.
  void Replace(std::size_t at, std::size_t removed, std::size_t inserted, T value) {
    MoveGap(at);
    gapEnd_ += removed;
    if (GapSize() < inserted) Grow(inserted);
    std::fill_n(storage_.begin() + static_cast<std::ptrdiff_t>(gapStart_), inserted, value);
    gapStart_ += inserted;
  }

  // Adds delta to every value from `from` on.
  void AddFrom(std::size_t from, T delta) {
    MoveGap(from);
    behindOffset_ = static_cast<T>(behindOffset_ + delta);
  }

 private:
  std::size_t GapSize() const { return gapEnd_ - gapStart_; }

  void MoveGap(std::size_t at) {
    const auto offset = behindOffset_;
    if (at < gapStart_) {
      const std::size_t count = gapStart_ - at;
      // Values that go behind the gap are stored without the offset they are read with.
      for (std::size_t k = count; k-- > 0;)
        storage_[gapEnd_ - count + k] = static_cast<T>(storage_[at + k] - offset);
      gapStart_ -= count;
      gapEnd_ -= count;
    } else if (at > gapStart_) {
      const std::size_t count = at - gapStart_;
      for (std::size_t k = 0; k < count; ++k)
        storage_[gapStart_ + k] = static_cast<T>(storage_[gapEnd_ + k] + offset);
      gapStart_ += count;
      gapEnd_ += count;
    }
  }

  void Grow(std::size_t units) {
    const std::size_t gap = units + std::max<std::size_t>(64, size() / 8);
    std::vector<T> grown(storage_.size() - GapSize() + gap);
    std::copy(storage_.begin(), storage_.begin() + static_cast<std::ptrdiff_t>(gapStart_), grown.begin());
    std::copy(storage_.begin() + static_cast<std::ptrdiff_t>(gapEnd_), storage_.end(),
              grown.begin() + static_cast<std::ptrdiff_t>(gapStart_ + gap));
    gapEnd_ = gapStart_ + gap;
    storage_ = std::move(grown);
  }

  std::vector<T> storage_;
  std::size_t gapStart_ = 0;
  std::size_t gapEnd_ = 0;
  T behindOffset_{};  // added to every value stored behind the gap
};

}  // namespace kelp

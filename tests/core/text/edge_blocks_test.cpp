#include "core/text/edge_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/text/line_wrap.h"

namespace kelp {
namespace {

constexpr std::size_t kBlock = EdgeBlocks::kBlockUnits;
constexpr int kTabWidth = 16;

// A measure with what makes a real one hard to split: TABs stop at multiples of
// their width, a surrogate pair is one glyph wider than its halves apart, and
// units have widths of their own (zero among them; CJK ones very wide).
template <typename Edge>
void MeasureUnitsAs(std::u16string_view units, std::span<Edge> edges) {
  Edge x = edges[0];
  for (std::size_t k = 0; k < units.size(); ++k) {
    const char16_t unit = units[k];
    if (unit == u'\t') {
      x = (x / kTabWidth + 1) * kTabWidth;
    } else if (unit >= 0xD800 && unit < 0xDC00 && k + 1 < units.size() && units[k + 1] >= 0xDC00 &&
               units[k + 1] < 0xE000) {
      edges[k + 1] = x + 10;
      x += 10;
      ++k;
    } else if (unit >= 0xD800 && unit < 0xE000) {
      x += 3;
    } else if (unit >= 0x4E00 && unit < 0xA000) {
      x += 2000;
    } else {
      x += static_cast<int>(unit % 5);
    }
    edges[k + 1] = x;
  }
}

void MeasureUnits(std::u16string_view units, std::span<int> edges) { MeasureUnitsAs(units, edges); }

std::vector<std::size_t> RowsOf(const GapVector<std::size_t>& rows) {
  std::vector<std::size_t> values(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) values[i] = rows[i];
  return values;
}

std::vector<EdgeBlocks::Edge> PlainEdges(std::u16string_view line) {
  std::vector<EdgeBlocks::Edge> edges(line.size() + 1, 0);
  MeasureUnitsAs(line, std::span(edges));
  return edges;
}

class EdgeBlocksTest : public testing::Test {
 protected:
  EdgeBlocks Make() {
    return EdgeBlocks(
        [this](std::size_t first, std::size_t count, char16_t* out) {
          ASSERT_LE(first + count, line_.size());
          std::copy_n(line_.begin() + static_cast<std::ptrdiff_t>(first), count, out);
        },
        [this](std::u16string_view units, std::span<int> edges) {
          measured_ += units.size();
          MeasureUnits(units, edges);
        },
        kTabWidth);
  }

  // Words, blanks, TABs (when asked for), surrogate pairs and lone halves that edits join into pairs or part.
  std::u16string Units(std::size_t count, bool tabs) {
    static const std::u16string_view kPieces[] = {u"word", u" ",      u"ab", u"\u00E9", u"\xD83D\xDE00",
                                                  u"\xD83D", u"\xDE00", u"\t", u"x\ty"};
    const std::size_t pieces = tabs ? std::size(kPieces) : std::size(kPieces) - 2;
    std::u16string units;
    while (units.size() < count) units += kPieces[random_() % pieces];
    units.resize(count);
    return units;
  }

  std::size_t Pick(std::size_t count) { return static_cast<std::size_t>(random_() % count); }

  void ExpectEdgesOf(const EdgeBlocks& blocks, const char* when) {
    const std::vector<EdgeBlocks::Edge> plain = PlainEdges(line_);
    ASSERT_EQ(blocks.size(), plain.size()) << when;
    for (std::size_t i = 0; i < plain.size(); ++i) ASSERT_EQ(blocks[i], plain[i]) << when << " at " << i;
    ASSERT_EQ(blocks.back(), plain.back()) << when;
  }

  std::u16string line_;
  std::size_t measured_ = 0;
  std::mt19937 random_{31};
};

TEST_F(EdgeBlocksTest, AMeasuredLineGivesThePlainEdgesAndBounds) {
  for (const std::size_t length : {std::size_t{0}, std::size_t{1}, kBlock - 1, kBlock, kBlock + 1, 5 * kBlock + 3}) {
    line_ = Units(length, true);
    EdgeBlocks blocks = Make();
    blocks.Measure(length);
    ASSERT_NO_FATAL_FAILURE(ExpectEdgesOf(blocks, "measured"));
    const std::vector<EdgeBlocks::Edge> plain = PlainEdges(line_);
    for (int probe = 0; probe < 300; ++probe) {
      const std::size_t first = Pick(plain.size()), last = first + Pick(plain.size() - first + 1);
      const auto value = static_cast<EdgeBlocks::Edge>(Pick(static_cast<std::size_t>(plain.back()) + 3)) - 1;
      ASSERT_EQ(UpperBoundIndex(blocks, first, last, value), UpperBoundIndex(plain, first, last, value))
          << length << " [" << first << ", " << last << ") " << value;
      ASSERT_EQ(LowerBoundIndex(blocks, first, last, value), LowerBoundIndex(plain, first, last, value))
          << length << " [" << first << ", " << last << ") " << value;
    }
  }
}

// Random edits of every size, at block starts and ends, TAB stops that take up
// a change of width or pass it on: the edges always equal a fresh measure, and
// from the answered unit on every unit is as wide as before.
TEST_F(EdgeBlocksTest, EditsGiveTheEdgesOfAFreshMeasure) {
  for (const bool tabs : {false, true}) {
    line_ = Units(6 * kBlock, tabs);
    EdgeBlocks blocks = Make();
    blocks.Measure(line_.size());
    for (int step = 0; step < 400; ++step) {
      const std::vector<EdgeBlocks::Edge> before = PlainEdges(line_);
      std::size_t column = Pick(line_.size() + 1);
      if (step % 5 == 0) column = std::min(line_.size(), Pick(7) * kBlock);  // where blocks were measured apart
      const std::size_t kind = Pick(10);
      const std::size_t removed =
          std::min(line_.size() - column, kind == 0 ? Pick(3 * kBlock) : kind == 1 ? line_.size() : Pick(3));
      const std::u16string inserted = Units(kind == 2 ? Pick(3 * kBlock) : Pick(4), tabs);
      line_.replace(column, removed, inserted);
      const std::size_t settled = blocks.Replace(column, removed, inserted.size());
      ASSERT_NO_FATAL_FAILURE(ExpectEdgesOf(blocks, ("step " + std::to_string(step)).c_str()));
      ASSERT_GE(settled, column + inserted.size()) << step;
      const std::vector<EdgeBlocks::Edge> after = PlainEdges(line_);
      for (std::size_t unit = settled; unit < line_.size(); ++unit) {
        const std::size_t old = unit + removed - inserted.size();
        ASSERT_EQ(after[unit + 1] - after[unit], before[old + 1] - before[old]) << step << " unit " << unit;
      }
      // A line of edits does not crumble into blocks of a few units each.
      ASSERT_LE(blocks.BlockCount(), line_.size() / (kBlock / 2 - 1) + 1) << step;
      if (line_.size() < 2 * kBlock) {
        line_ += Units(4 * kBlock, tabs);
        blocks.Measure(line_.size());
      }
    }
  }
}

// A key in a line of millions of units measures its own block and its
// neighbours, not the line: without TABs the later blocks only move.
TEST_F(EdgeBlocksTest, AKeyMeasuresAFewBlocksWhateverTheLineLength) {
  line_ = Units(200 * kBlock, false);
  EdgeBlocks blocks = Make();
  blocks.Measure(line_.size());
  for (int step = 0; step < 200; ++step) {
    const std::size_t column = Pick(line_.size() + 1);
    const bool typed = step % 2 == 0;
    if (!typed && column == line_.size()) continue;
    line_.replace(column, typed ? 0 : 1, typed ? u"W" : u"");
    measured_ = 0;
    blocks.Replace(column, typed ? 0 : 1, typed ? 1 : 0);
    ASSERT_LE(measured_, 3 * kBlock + 1) << step;
    measured_ = 0;
    const EdgeBlocks::Edge edge = blocks[column];
    ASSERT_LE(measured_, kBlock) << step;
    if (step % 10 == 0) {
      ASSERT_EQ(edge, PlainEdges(line_)[column]) << step;
    }
  }
}

// A line wider than an int can say, as a few hundred million units make one:
// its edges, searches and edits past 2^31 pixels are exact.
TEST_F(EdgeBlocksTest, ALineWiderThanAnIntKeepsExactEdges) {
  line_ = std::u16string(1100000, u'\u4E2D');
  for (std::size_t i = 0; i < line_.size(); i += 977) line_[i] = i % 2 ? u'\t' : u'a';
  EdgeBlocks blocks = Make();
  blocks.Measure(line_.size());
  std::vector<EdgeBlocks::Edge> plain = PlainEdges(line_);
  ASSERT_GT(plain.back(), EdgeBlocks::Edge{1} << 31);
  const std::size_t far = line_.size() - 1000;
  line_.insert(far, u"\t\u4E2Dx");
  blocks.Replace(far, 0, 3);
  plain = PlainEdges(line_);
  for (const std::size_t i : {std::size_t{0}, line_.size() / 2, far - 1, far, far + 2, far + 3, line_.size()})
    EXPECT_EQ(blocks[i], plain[i]) << i;
  EXPECT_EQ(blocks.back(), plain.back());
  const EdgeBlocks::Edge value = plain[far + 1] + 5;
  EXPECT_EQ(UpperBoundIndex(blocks, 0, blocks.size(), value), UpperBoundIndex(plain, 0, plain.size(), value));
  EXPECT_EQ(LowerBoundIndex(blocks, far, blocks.size(), value), LowerBoundIndex(plain, far, plain.size(), value));
}

// A wrap and a rewrap read through the blocks break rows where they break on plain edges.
TEST_F(EdgeBlocksTest, RowsWrapAsOnPlainEdges) {
  line_ = Units(8 * kBlock, true);
  EdgeBlocks blocks = Make();
  blocks.Measure(line_.size());
  for (const int width : {1, 37, 400}) {
    GapVector<std::size_t> rows;
    rows.Assign(WrapRowStarts(line_, blocks, width));
    ASSERT_EQ(RowsOf(rows), WrapRowStarts(line_, PlainEdges(line_), width)) << width;
    for (int step = 0; step < 40; ++step) {
      const std::size_t column = Pick(line_.size() + 1), removed = std::min(line_.size() - column, Pick(3));
      const std::u16string inserted = Units(Pick(4), true);
      line_.replace(column, removed, inserted);
      const std::size_t settled = blocks.Replace(column, removed, inserted.size());
      RewrapRowStarts(line_, blocks, width, rows, column > 0 ? column - 1 : 0, settled,
                      static_cast<std::ptrdiff_t>(inserted.size()) - static_cast<std::ptrdiff_t>(removed));
      ASSERT_EQ(RowsOf(rows), WrapRowStarts(line_, PlainEdges(line_), width)) << width << " step " << step;
    }
  }
}

}  // namespace
}  // namespace kelp

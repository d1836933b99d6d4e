#include "core/text/row_index.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace kelp {
namespace {

// The rule stated the slow way: each line's rows, and whether it was counted.
struct Model {
  std::vector<std::size_t> rows;
  std::vector<bool> counted;
};

void ExpectMatches(const RowIndex& index, const Model& model, const std::string& step) {
  SCOPED_TRACE(step);
  ASSERT_EQ(index.LineCount(), model.rows.size());
  std::size_t row = 0;
  for (std::size_t line = 0; line < model.rows.size(); ++line) {
    ASSERT_EQ(index.FirstRow(line), row) << "line " << line;
    ASSERT_EQ(index.RowsOf(line), model.rows[line]) << "line " << line;
    for (std::size_t r = 0; r < model.rows[line]; ++r) ASSERT_EQ(index.LineOfRow(row + r), line) << "row " << row + r;
    row += model.rows[line];
  }
  ASSERT_EQ(index.RowCount(), row);
  ASSERT_EQ(index.FirstRow(model.rows.size()), row);
  ASSERT_EQ(index.LineOfRow(row + 3), model.rows.size() - 1);
  // Every guess lies in the span, and the span in the document.
  const LineSpan uncounted = index.Uncounted();
  for (std::size_t line = 0; line < model.rows.size(); ++line) {
    if (!model.counted[line]) {
      ASSERT_TRUE(line >= uncounted.first && line < uncounted.end) << "line " << line;
    }
  }
  if (!uncounted.Empty()) {
    ASSERT_LE(uncounted.end, model.rows.size());
  }
}

TEST(RowIndexTest, StartsWithOneUncountedRowPerLine) {
  RowIndex index;
  index.Reset(4);
  Model model{{1, 1, 1, 1}, {false, false, false, false}};
  ExpectMatches(index, model, "reset");
  EXPECT_EQ(index.Uncounted(), (LineSpan{0, 4}));
  // Counting front to back shrinks the span; a line counted out of order leaves it.
  index.SetRows(0, 3);
  index.SetRows(2, 2);
  EXPECT_EQ(index.Uncounted(), (LineSpan{1, 4}));
  index.SetRows(1, 1);
  EXPECT_EQ(index.Uncounted(), (LineSpan{2, 4}));
  index.Reset(0);
  EXPECT_EQ(index.LineCount(), 1u);
  EXPECT_EQ(index.RowCount(), 1u);
}

// Counts, splices and marks at random places, with runs of work near one
// place as typing makes them, against a plain vector of counts.
TEST(RowIndexTest, RandomChangesMatchAPlainListOfCounts) {
  for (unsigned seed = 1; seed <= 30; ++seed) {
    std::mt19937 random(seed);
    const auto pick = [&random](std::size_t count) { return static_cast<std::size_t>(random() % count); };
    RowIndex index;
    Model model;
    const std::size_t lines = 1 + pick(60);
    index.Reset(lines);
    model.rows.assign(lines, 1);
    model.counted.assign(lines, false);
    std::size_t near = 0;
    for (int step = 0; step < 300; ++step) {
      const std::size_t count = model.rows.size();
      const std::size_t line = pick(3) == 0 ? pick(count) : std::min(near + pick(3), count - 1);
      near = line;
      switch (pick(5)) {
        case 0:
        case 1: {
          const std::size_t rows = 1 + pick(6);
          index.SetRows(line, rows);
          model.rows[line] = rows;
          model.counted[line] = true;
          break;
        }
        case 2: {
          const std::size_t before = 1 + pick(std::min<std::size_t>(count - line, 5));
          const std::size_t after = 1 + pick(step % 50 == 0 ? 40 : 4);
          index.ReplaceLines(line, before, after);
          const auto at = static_cast<std::ptrdiff_t>(line);
          model.rows.erase(model.rows.begin() + at, model.rows.begin() + at + static_cast<std::ptrdiff_t>(before));
          model.rows.insert(model.rows.begin() + at, after, 1);
          model.counted.erase(model.counted.begin() + at, model.counted.begin() + at + static_cast<std::ptrdiff_t>(before));
          // The caller counts the new lines or marks them; here it marks some.
          const bool marked = pick(2) == 0;
          model.counted.insert(model.counted.begin() + at, after, !marked);
          if (marked) index.Uncount({line, line + after});
          break;
        }
        case 3: {
          const std::size_t end = line + 1 + pick(count - line);
          index.Uncount({line, end});
          for (std::size_t i = line; i < end; ++i) model.counted[i] = false;
          break;
        }
        default: {
          // The counter's way: the front of the span, in order.
          const LineSpan uncounted = index.Uncounted();
          for (std::size_t i = uncounted.first; i < uncounted.end && i < uncounted.first + 7; ++i) {
            index.SetRows(i, 1 + i % 4);
            model.rows[i] = 1 + i % 4;
            model.counted[i] = true;
          }
          break;
        }
      }
      ASSERT_NO_FATAL_FAILURE(ExpectMatches(index, model, "seed " + std::to_string(seed) + " step " + std::to_string(step)));
    }
  }
}

}  // namespace
}  // namespace kelp

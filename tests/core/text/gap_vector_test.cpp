/*
 * Drives GapVector through random edits and checks it after every step against a std::vector that
 * got the same change. The vector is the model: each step picks a place and an operation from a
 * seeded generator, applies it to both, and compares them in full. Two fixed tests add what the
 * random one lacks: char16_t units read back as text around moved places, and the wrap and bound
 * searches of line_wrap.h, which must give the same answers for gapped containers as for flat
 * ones.
 */
#include "core/text/gap_vector.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/text/line_wrap.h"

namespace kelp {
namespace {

template <typename T>
void ExpectSame(const GapVector<T>& gaps, const std::vector<T>& model, const std::string& step) {
  // The trace puts the seed and step into a failure's message. The size check comes first because
  // a failed ASSERT returns from here, so the loop never indexes past the shorter of the two.
  SCOPED_TRACE(step);
  ASSERT_EQ(gaps.size(), model.size());
  for (std::size_t i = 0; i < model.size(); ++i) ASSERT_EQ(gaps[i], model[i]) << "at " << i;
}

// Every operation at random places, so the gap moves both ways, across
// values that carry the shared offset and values that do not.
TEST(GapVectorTest, RandomChangesMatchAPlainVector) {
  for (unsigned seed = 1; seed <= 30; ++seed) {
    std::mt19937 random(seed);
    // The upper bound n is itself a possible result, so at can equal model.size(). That gives
    // insertions at the very end and empty ranges; operations that need an existing element must
    // check for it, as case 2 does.
    auto below = [&random](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n)(random); };
    GapVector<int> gaps;
    std::vector<int> model(below(40), 0);
    for (std::size_t i = 0; i < model.size(); ++i) model[i] = static_cast<int>(i) * 3;
    gaps.Assign(model.size(), 0, below(4));
    for (std::size_t i = 0; i < model.size(); ++i) gaps.Set(i, model[i]);
    for (int step = 0; step < 300; ++step) {
      const std::string name = "seed " + std::to_string(seed) + " step " + std::to_string(step);
      const std::size_t at = below(model.size());
      switch (random() % 5) {
        case 0: {
          // The removal may be empty or take everything from at to the end. Inserts are at most 3
          // values, but up to 200 on every fiftieth step, so a large jump in size is tried as well
          // as small edits.
          const std::size_t removed = below(model.size() - at), inserted = below(step % 50 == 0 ? 200 : 3);
          const int value = static_cast<int>(random() % 100);
          gaps.Replace(at, removed, inserted, value);
          model.erase(model.begin() + static_cast<std::ptrdiff_t>(at),
                      model.begin() + static_cast<std::ptrdiff_t>(at + removed));
          model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), inserted, value);
          break;
        }
        case 1: {
          // The remainder 0 to 20 less 10 gives a delta from -10 to 10, so the added offset goes
          // down as well as up. When at is the size, neither side changes.
          const int delta = static_cast<int>(random() % 21) - 10;
          gaps.AddFrom(at, delta);
          for (std::size_t i = at; i < model.size(); ++i) model[i] += delta;
          break;
        }
        case 2:
          if (at < model.size()) {
            model[at] = static_cast<int>(random() % 1000);
            gaps.Set(at, model[at]);
          }
          break;
        case 3: {
          const std::size_t last = at + below(model.size() - at);
          // Reading the span first proves that it shows current values, with earlier AddFrom
          // changes included. Writing through it then has to reach the container itself, which
          // ExpectSame checks through operator[].
          const std::span<int> piece = gaps.Writable(at, last);
          ASSERT_EQ(std::vector<int>(piece.begin(), piece.end()),
                    std::vector<int>(model.begin() + static_cast<std::ptrdiff_t>(at),
                                     model.begin() + static_cast<std::ptrdiff_t>(last)))
              << name;
          for (std::size_t i = 0; i < piece.size(); ++i) piece[i] = model[at + i] = static_cast<int>(random() % 50);
          break;
        }
        default: {
          const std::size_t last = at + below(model.size() - at);
          const std::span<const int> piece = gaps.View(at, last);
          ASSERT_EQ(std::vector<int>(piece.begin(), piece.end()),
                    std::vector<int>(model.begin() + static_cast<std::ptrdiff_t>(at),
                                     model.begin() + static_cast<std::ptrdiff_t>(last)))
              << name;
        }
      }
      ExpectSame(gaps, model, name);
    }
  }
}

TEST(GapVectorTest, UnitsKeepTheirValuesAsTheGapMoves) {
  GapVector<char16_t> units;
  const std::u16string text = u"one two three";
  units.Assign(text.size(), u' ');
  std::copy(text.begin(), text.end(), units.Writable(0, text.size()).begin());
  units.Replace(4, 3, 3, u'x');
  const std::span<const char16_t> all = units.View(0, units.size());
  EXPECT_EQ(std::u16string(all.begin(), all.end()), u"one xxx three");
  // One unit put in at the front moves every later unit by one: "three" started at 8 and now
  // starts at 9, which is where the next view begins.
  units.Replace(0, 0, 1, u'>');
  const std::span<const char16_t> tail = units.View(9, units.size());
  EXPECT_EQ(std::u16string(tail.begin(), tail.end()), u"three");
  EXPECT_EQ(units.back(), u'e');
}

// Wrapping reads a line held around a gap as it reads one in a single block.
TEST(GapVectorTest, WrapsAsAPlainLine) {
  const std::u16string line = u"one two three four five six";
  // Edges hold one value more than there are units: unit i runs from edges[i] to edges[i + 1].
  std::vector<int> plain(line.size() + 1);
  for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<int>(i) * 10;
  GapVector<char16_t> units;
  units.Assign(line.size(), u' ', 8);
  std::copy(line.begin(), line.end(), units.Writable(0, line.size()).begin());
  units.Replace(10, 0, 0, u' ');  // the gap now sits inside the line
  GapVector<int> edges;
  edges.Assign(plain.size(), 0, 8);
  // Each value is set 5 too low, and the AddFrom(0, 5) below puts it right: entry 12 is set to 115
  // and then reads 120. The edges so equal plain only if the added offset is applied on reading.
  for (std::size_t i = 0; i < plain.size(); ++i) edges.Set(i, plain[i] - 5);
  edges.AddFrom(12, 0);
  edges.AddFrom(0, 5);
  // At 10 per unit these widths hold 3, 7 and 10 units: 3 breaks inside the longer words, and 7
  // fits "one two" exactly.
  for (const int width : {35, 70, 100}) {
    EXPECT_EQ(WrapRowStarts(units, edges, width), WrapRowStarts(std::u16string_view(line), plain, width)) << width;
    EXPECT_EQ(WrapRowCount(units, edges, width), WrapRowCount(std::u16string_view(line), plain, width)) << width;
  }
  // Edge 9 is 90 and edge 10 is 100. For 95, which is no edge, both bounds give 10; for 90 the
  // lower bound gives the equal entry itself.
  EXPECT_EQ(UpperBoundIndex(edges, 0, edges.size(), 95), 10u);
  EXPECT_EQ(LowerBoundIndex(edges, 0, edges.size(), 95), 10u);
  EXPECT_EQ(LowerBoundIndex(edges, 0, edges.size(), 90), 9u);
}

}  // namespace
}  // namespace kelp

// HtmlToText against the conversion done step by step: the tag loop that
// searches again from the same "<", and the numeric pass that starts over
// from the beginning of the text after every replacement.
#include <gtest/gtest.h>

#include <random>
#include <variant>

#include "core/tools/html_convert.h"

namespace kelp {
namespace {

constexpr auto npos = std::u16string::npos;

// Goes over the text once and does not search its own output: three spaces, with two replaced by
// one, come out as two.
std::u16string ReplaceEvery(std::u16string_view text, std::u16string_view from, std::u16string_view to) {
  std::u16string result;
  std::size_t i = 0;
  for (std::size_t hit = text.find(from); hit != npos; hit = text.find(from, i)) {
    result.append(text.substr(i, hit - i)).append(to);
    i = hit + from.size();
  }
  return result.append(text.substr(i));
}

// Five spaces become three, then two, then one. The loop ends only if the replacement does not
// bring the searched text back.
std::u16string RepeatUntilStable(std::u16string text, std::u16string_view from, std::u16string_view to) {
  while (text.find(from) != npos) text = ReplaceEvery(text, from, to);
  return text;
}

std::u16string StepwiseHtmlToText(std::u16string_view html) {
  // CR LF goes before the single LF, or its CR would be left behind. Both go before the tag breaks
  // are added, which would otherwise turn into spaces too.
  std::u16string s = ReplaceEvery(ReplaceEvery(html, u"\r\n", u" "), u"\n", u" ");
  for (std::u16string_view tag : {u"<br", u"<BR", u"<p", u"<P"}) s = ReplaceEvery(s, tag, u"\r\n" + std::u16string(tag));

  for (std::size_t p = 0;;) {
    const std::size_t open = s.find(u'<', p);
    if (open == npos) break;
    const std::size_t close = s.find(u'>', open + 1);
    if (close == npos) break;
    const std::size_t inner = s.find(u'<', open + 1);
    if (inner != npos && inner < close) {
      // The position stays put, so the outer "<" is found again: "<a <b> c>" first loses "<b>" and
      // then, as "<a  c>", goes entirely.
      s.erase(inner, close + 1 - inner);
    } else {
      s.erase(open, close + 1 - open);
      p = open;
    }
  }

  s = RepeatUntilStable(s, u"  ", u" ");
  s = RepeatUntilStable(s, u"\t\t", u"\t");
  s = ReplaceEvery(s, u"\t", u" ");

  for (std::size_t p = 0, i; (i = s.find(u'&', p)) != npos;) {
    // Moves past the "&" whatever happens, so a name that only appears through decoding stays:
    // "&amp;lt;" ends as "&lt;".
    p = i + 1;
    const std::size_t k = s.find(u';', i + 1);
    // A reference may have ten characters at most, "&" and ";" included. Testing for npos first
    // also makes sure that s[i + 1] exists.
    if (k == npos || s[i + 1] == u'#' || k >= i + 10) continue;
    for (std::size_t e = 0; e < kHtmlEntityCount; ++e) {
      if (HtmlEntityNames[e] != std::u16string_view(s).substr(i, k + 1 - i)) continue;
      s.replace(i, k + 1 - i, HtmlEntityRefs[e]);
      break;
    }
  }

  for (std::size_t q = 0, i; (i = s.find(u"&#", q)) != npos;) {
    const std::size_t k = s.find(u';', i + 1);
    if (k == npos || k >= i + 10) {
      q = i + 1;
      continue;
    }
    s.replace(i, k + 1 - i, XmlCharRefToText(s.substr(i, k + 1 - i)));
    // A decoded character can complete a reference that starts before it: "&#38;#65;" becomes
    // "&#65;" and then "A". Each replacement shortens the text, so starting over comes to an end.
    q = 0;
  }
  return s;
}

// The text, or the message of the reference error.
using Outcome = std::variant<std::u16string, std::u16string>;

template <typename Convert>
Outcome OutcomeOf(Convert convert, std::u16string_view html) {
  try {
    // Both alternatives have the same type, so the index has to say which one is meant.
    return Outcome(std::in_place_index<0>, convert(html));
  } catch (const XmlCharRefError& error) {
    return Outcome(std::in_place_index<1>, error.Message());
  }
}

class HtmlEquivalence : public testing::Test {
 protected:
  std::u16string Random(const std::vector<std::u16string_view>& tokens, std::size_t maxTokens) {
    std::uniform_int_distribution<std::size_t> count(0, maxTokens);
    std::uniform_int_distribution<std::size_t> pick(0, tokens.size() - 1);
    std::u16string s;
    for (std::size_t n = count(rng_); n > 0; --n) s += tokens[pick(rng_)];
    return s;
  }

  void ExpectSameOutcomes(const std::vector<std::u16string_view>& tokens, std::size_t maxTokens) {
    int succeeded = 0;
    for (int round = 0; round < 20000; ++round) {
      const std::u16string html = Random(tokens, maxTokens);
      const Outcome expected = OutcomeOf(StepwiseHtmlToText, html);
      ASSERT_EQ(OutcomeOf(HtmlToText, html), expected) << testing::PrintToString(html);
      succeeded += expected.index() == 0;
    }
    EXPECT_GT(succeeded, 2000);  // the error must not be all the inputs show
  }

  // GoogleTest builds a new fixture for each test, so both start from this seed whatever order
  // they run in.
  std::mt19937 rng_{1234};
};

TEST_F(HtmlEquivalence, TagsBreaksAndWhiteSpace) {
  // The brackets are listed twice to make them twice as likely, which gives more nested and
  // unclosed tags.
  ExpectSameOutcomes({u"<", u">", u"<", u">", u"a", u"br", u"BR", u"p", u"P", u"/", u" ", u"  ", u"\t",
                      u"\r\n", u"\r", u"\n"},
                     20);
}

TEST_F(HtmlEquivalence, ReferencesThatDecodeIntoFurtherReferences) {
  // "&#38;" gives "&", "&#35;" "#", "&#59;" ";": cascades and near misses of
  // the length limit are frequent.
  ExpectSameOutcomes({u"&", u"#", u";", u"&#", u"&#38;", u"&#35;", u"&#59;", u"&#x26;", u"&amp;", u"&lt;",
                      u"3", u"8", u"5", u"9", u"65", u"x", u"a", u" ", u"<", u">"},
                     16);
}

}  // namespace
}  // namespace kelp

#include "core/tools/url_codec.h"

#include <gtest/gtest.h>

namespace kelp {
namespace {

struct UrlCase {
  std::u16string_view plain;
  std::u16string_view escaped;
};

TEST(EncodeUrlText, KeepsOnlyLettersAndDigits) {
  const UrlCase cases[] = {
      {u"a b&c", u"a%20b%26c"},
      {u"-_.~", u"%2D%5F%2E%7E"},
      {u"\n\u00E9", u"%0A%E9"},
      {u"\u0100\u0FFF\u20AC", u"%100%FFF%20AC"},
      {u"\U0001F600", u"%D83D%DE00"},
      {std::u16string_view(u"\0", 1), u"%00"},
      {u"Az09", u"Az09"},
  };
  for (const auto& c : cases) EXPECT_EQ(EncodeUrlText(c.plain), c.escaped) << testing::PrintToString(c.escaped);
}

TEST(DecodeUrlText, DecodesTwoDigitEscapesAndPlus) {
  const UrlCase cases[] = {
      {u"a b c", u"a+b%20c"},
      {u"100%", u"100%"},
      {u"%zz", u"%zz"},
      {u"%4", u"%4"},
      {u"%A", u"%%41"},  // a "%" that starts no escape is copied and the scan goes on
      {u"\u00C3\u00A9", u"%C3%A9"},
      {u"\u00E9\u00EA", u"%e9%Ea"},
      {u"\u00100", u"%100"},
      {u"%G1", u"%G1"},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeUrlText(c.escaped), c.plain) << testing::PrintToString(c.escaped);
}

TEST(UrlCodec, DecodingUndoesEncodingOfLatin1) {
  std::u16string all;
  for (char16_t c = 0; c < 256; ++c) all += c;
  EXPECT_EQ(DecodeUrlText(EncodeUrlText(all)), all);
}

// The Tools menu runs both a line at a time into one text: each line goes
// after what the text holds already.
TEST(UrlCodec, AppendingKeepsWhatTheTextHeld) {
  std::u16string out = u"kept ";
  AppendUrlEncoded(u"a b", out);
  AppendUrlDecoded(u"%41+", out);
  EXPECT_EQ(out, u"kept a%20bA ");
}

}  // namespace
}  // namespace kelp

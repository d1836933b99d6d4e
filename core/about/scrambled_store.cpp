/*
 * Keeps the program's constants as one scrambled character array, built while compiling, and looks
 * them up by role at run time. PlainValues feeds both the size and the content of the array, and
 * static assertions check the row order and that each entry decodes back to its plain text.
 * ScrambledConstant hands out a view of the stored form; the two decoding functions build on it
 * and decode anew on each call.
 */
#include "core/about/scrambled_store.h"

#include <array>

#include "core/about/scrambled.h"

namespace kelp {
namespace {

struct PlainEntry {
  ScrambledRole role;
  std::string_view plain;
};

// The one place the plain values are written. Being consteval, the table is
// only read while compiling, so the plain texts never reach the binary.
consteval std::array<PlainEntry, kScrambledRoleCount> PlainValues() {
  return {{
      {ScrambledRole::ProgramName, "Kelp"},
      {ScrambledRole::MakerFolderName, "Kelp Project"},
      {ScrambledRole::ProgramTitle, "Kelp text editor"},
      {ScrambledRole::MakerWebAddress, "http://www.example.org"},
      {ScrambledRole::HomePageAddress, "https://www.example.org/kelp/"},
      {ScrambledRole::DonationPageAddress, "https://www.example.org/kelp/donate/"},
      {ScrambledRole::ContactPageAddress, "https://www.example.org/kelp/contact/"},
      {ScrambledRole::FirstContactQueryKey, "program="},
      {ScrambledRole::SecondContactQueryKey, "machine="},
      {ScrambledRole::MachineIdentifierLead, "KelpMachine"},
      {ScrambledRole::FirstAboutLine, "A small, fast plain-text editor."},
      {ScrambledRole::SecondAboutLine, "Free for home and office use."},
  }};
}

// BuildStore places entries by row, not by their role field, so a swapped row would hand out the
// wrong constant. A row left out at the end would be filled with role 0 and fail here too.
consteval bool PlainValuesFollowRoleOrder() {
  const auto values = PlainValues();
  for (std::size_t i = 0; i < values.size(); ++i)
    if (static_cast<std::size_t>(values[i].role) != i) return false;
  return true;
}
static_assert(PlainValuesFollowRoleOrder(), "ScrambledConstant indexes the store by role");

consteval std::size_t StoreSize() {
  std::size_t size = 0;
  for (const PlainEntry& entry : PlainValues()) size += ScrambledSize(entry.plain.size());
  return size;
}

// All constants back to back; starts[i]..starts[i + 1] is role i.
struct StoreImage {
  std::array<char, StoreSize()> bytes{};
  // One more start than there are roles, so that the last entry's end is found like the others.
  std::array<std::size_t, kScrambledRoleCount + 1> starts{};
};

consteval StoreImage BuildStore() {
  StoreImage image;
  std::size_t end = 0;
  for (std::size_t i = 0; i < kScrambledRoleCount; ++i) {
    // "Kelp" takes 8 characters and "Kelp Project" 16, so the first starts are 0, 8 and 24.
    image.starts[i] = end;
    EmitScrambled(PlainValues()[i].plain, [&](char c) { image.bytes[end++] = c; });
  }
  image.starts[kScrambledRoleCount] = end;
  return image;
}

constexpr StoreImage kStore = BuildStore();

// Reads starts[index + 1], so index must be below kScrambledRoleCount.
constexpr std::string_view StoredAt(std::size_t index) {
  return {kStore.bytes.data() + kStore.starts[index], kStore.starts[index + 1] - kStore.starts[index]};
}

consteval bool StoreDecodesToPlainValues() {
  for (std::size_t i = 0; i < kScrambledRoleCount; ++i) {
    const std::string_view plain = PlainValues()[i].plain;
    std::size_t matched = 0;
    bool same = true;
    EmitUnscrambled(StoredAt(i), [&](char c) {
      // The length test comes before plain[matched], so surplus output cannot read past the end;
      // the count after the loop catches output that is too short.
      same = same && matched < plain.size() && plain[matched] == c;
      ++matched;
    });
    if (!same || matched != plain.size()) return false;
  }
  return true;
}
static_assert(StoreDecodesToPlainValues());

}  // namespace

std::string_view ScrambledConstant(ScrambledRole role) {
  // A negative role turns into a huge index here, so the single upper bound below covers both ends
  // and gives an empty view.
  const auto index = static_cast<std::size_t>(role);
  return index < kScrambledRoleCount ? StoredAt(index) : std::string_view();
}

ByteString DecodeConstant(ScrambledRole role) { return DecodeScrambled(ScrambledConstant(role)); }

std::u16string DecodeConstantText(ScrambledRole role, const AnsiCodePage& codePage) {
  return codePage.Decode(DecodeConstant(role));
}

}  // namespace kelp

/*
 * Turns an unsaved document into one self-contained byte string and back. Encoding appends the
 * fields in a fixed order and closes with a checksum over all that was written before it; decoding
 * walks the same order with a Reader and hands out a copy once lengths, checksum and value ranges
 * have all held. The two functions mirror each other, so a change to one field's order or width
 * must be made in both.
 */
#include "core/files/unsaved_copy.h"

#include <algorithm>

namespace kelp {
namespace {

constexpr std::string_view kMagic = "KELPCOPY";
// magic, version, three format bytes and the reserved one, the name's length
constexpr std::size_t kHeaderSize = 8 + 2 + 4 + 4;
constexpr std::size_t kChecksumSize = 4;

// The cast keeps a byte from 0x80 on from being sign-extended into the upper bits of the hash, so
// the sum is the same whether char is signed or not. Overflow in the multiplication is meant: it
// wraps at 32 bits.
std::uint32_t Fnv1a(std::string_view bytes) {
  std::uint32_t hash = 2166136261u;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

// Low byte first whatever the machine's own order: 0x0102 in two bytes gives 02 01. Bits above the
// given width are dropped, so the width must hold the value.
void PutNumber(ByteString& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void PutUnits(ByteString& out, std::u16string_view units) {
  for (const char16_t unit : units) PutNumber(out, unit, 2);
}

// 0 stands for none; the others are the enumerations' values plus one.
template <typename Enum>
std::uint8_t CodeOf(const std::optional<Enum>& value) {
  return value ? static_cast<std::uint8_t>(static_cast<int>(*value) + 1) : 0;
}

// `last` is the highest enumeration value allowed: with a last value of 2, codes 0 to 3 pass and 4
// fails. On failure `value` stays as it was.
template <typename Enum>
bool FromCode(std::uint8_t code, Enum last, std::optional<Enum>& value) {
  if (code > static_cast<int>(last) + 1) return false;
  value = code == 0 ? std::nullopt : std::optional<Enum>(static_cast<Enum>(code - 1));
  return true;
}

// Reads forward through the bytes; every read says whether the bytes held it.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool Number(std::uint64_t& value, int size) {
    // at_ never passes the end, so the subtraction cannot wrap. A failed read leaves the position
    // where it was.
    if (bytes_.size() - at_ < static_cast<std::size_t>(size)) return false;
    value = 0;
    for (int i = 0; i < size; ++i)
      value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
    at_ += static_cast<std::size_t>(size);
    return true;
  }
  // Checked against what is left before anything is allocated, so that a
  // damaged length cannot ask for more memory than the file holds.
  bool Units(std::uint64_t count, std::u16string& units) {
    // Halving what is left, instead of doubling the count, avoids an overflow with a huge count.
    // With 7 bytes left, 3 units pass and 4 fail.
    if (count > (bytes_.size() - at_) / 2) return false;
    units.resize(static_cast<std::size_t>(count));
    for (char16_t& unit : units) {
      unit = static_cast<char16_t>(static_cast<unsigned char>(bytes_[at_]) |
                                   (static_cast<unsigned char>(bytes_[at_ + 1]) << 8));
      at_ += 2;
    }
    return true;
  }
  std::size_t At() const { return at_; }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

UnsavedCopyRead Failure(UnsavedCopyError error) { return {std::nullopt, error}; }

}  // namespace

ByteString EncodeUnsavedCopy(const UnsavedCopy& copy) {
  ByteString out;
  out.reserve(kHeaderSize + 2 * copy.fileName.size() + 8 + 2 * copy.text.size() + kChecksumSize);
  out += kMagic;
  PutNumber(out, kUnsavedCopyVersion, 2);
  out.push_back(static_cast<char>(CodeOf(copy.format.encoding)));
  out.push_back(static_cast<char>(copy.format.withBom ? 1 : 0));
  out.push_back(static_cast<char>(CodeOf(copy.format.lineBreak)));
  out.push_back(0);
  PutNumber(out, copy.fileName.size(), 4);
  PutUnits(out, copy.fileName);
  PutNumber(out, copy.text.size(), 8);
  PutUnits(out, copy.text);
  // The checksum is computed before PutNumber appends anything, so it does not cover itself.
  PutNumber(out, Fnv1a(out), 4);
  return out;
}

UnsavedCopyRead DecodeUnsavedCopy(std::string_view bytes) {
  // Compares only as much as there is: "KELP" alone is a truncated copy, "KELX" is no copy at all,
  // and neither is an empty input.
  const std::size_t begun = std::min(bytes.size(), kMagic.size());
  if (bytes.empty() || bytes.substr(0, begun) != kMagic.substr(0, begun)) return Failure(UnsavedCopyError::NotACopy);
  if (bytes.size() < kMagic.size()) return Failure(UnsavedCopyError::Truncated);
  Reader reader(bytes.substr(kMagic.size()));
  std::uint64_t version = 0, encoding = 0, bom = 0, lineBreak = 0, reserved = 0, nameLength = 0, textLength = 0;
  if (!reader.Number(version, 2)) return Failure(UnsavedCopyError::Truncated);
  // Tested before the other fields are read, since a newer layout may differ from here on.
  if (version > kUnsavedCopyVersion) return Failure(UnsavedCopyError::NewerVersion);
  if (version == 0) return Failure(UnsavedCopyError::Damaged);
  UnsavedCopy copy;
  if (!reader.Number(encoding, 1) || !reader.Number(bom, 1) || !reader.Number(lineBreak, 1) ||
      !reader.Number(reserved, 1) || !reader.Number(nameLength, 4) || !reader.Units(nameLength, copy.fileName) ||
      !reader.Number(textLength, 8) || !reader.Units(textLength, copy.text))
    return Failure(UnsavedCopyError::Truncated);
  // The reader starts behind the magic, so its length is added back. Taken before the checksum is
  // read, this is the count of bytes the checksum covers.
  const std::size_t checked = kMagic.size() + reader.At();
  std::uint64_t checksum = 0;
  if (!reader.Number(checksum, 4)) return Failure(UnsavedCopyError::Truncated);
  if (kMagic.size() + reader.At() != bytes.size() || checksum != Fnv1a(bytes.substr(0, checked)) || bom > 1 ||
      reserved != 0 || !FromCode(static_cast<std::uint8_t>(encoding), TextEncoding::Utf32Le, copy.format.encoding) ||
      !FromCode(static_cast<std::uint8_t>(lineBreak), LineBreakStyle::Macintosh, copy.format.lineBreak))
    return Failure(UnsavedCopyError::Damaged);
  copy.format.withBom = bom == 1;
  return {std::move(copy), UnsavedCopyError::None};
}

}  // namespace kelp

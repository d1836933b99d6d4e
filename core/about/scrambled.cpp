/*
 * Gathers the output of the header's character-by-character codec templates into whole strings,
 * reserving enough room first that appending need not reallocate.
 */
#include "core/about/scrambled.h"

namespace kelp {

ByteString EncodeScrambled(std::string_view plain) {
  ByteString scrambled;
  scrambled.reserve(ScrambledSize(plain.size()));
  EmitScrambled(plain, [&](char c) { scrambled.push_back(c); });
  return scrambled;
}

ByteString DecodeScrambled(std::string_view scrambled) {
  ByteString plain;
  plain.reserve(scrambled.size() / 4 * 3);
  EmitUnscrambled(scrambled, [&](char c) { plain.push_back(c); });
  return plain;
}

}  // namespace kelp

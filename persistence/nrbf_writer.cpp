#include "persistence/nrbf_writer.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "persistence/nrbf_reader.h"
#include "persistence/nrbf_records.h"
#include "persistence/utf8.h"

namespace estrellas {

namespace {

using namespace nrbf;

constexpr std::uint32_t kRecordId = 1;
constexpr std::uint32_t kLibraryId = 2;
constexpr std::uint32_t kFirstStringId = 3;

std::uint8_t* putU32(std::uint8_t* p, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) *p++ = static_cast<std::uint8_t>(v >> shift);
  return p;
}

// A length-prefixed string: the length 7 bits a byte, least significant first, then the bytes.
// Takes at most 5 + text.size() bytes.
std::uint8_t* putString(std::uint8_t* p, std::string_view text) {
  std::size_t n = text.size();
  while (n >= 0x80) {
    *p++ = static_cast<std::uint8_t>((n & 0x7F) | 0x80);
    n >>= 7;
  }
  *p++ = static_cast<std::uint8_t>(n);
  return std::copy(text.begin(), text.end(), p);
}

// Header, library record and class record: the same bytes in every save file.
const std::vector<std::uint8_t>& prefix() {
  static const std::vector<std::uint8_t> bytes = [] {
    const std::vector<std::uint8_t>& members = canonicalMemberBytes();
    std::vector<std::uint8_t> out(64 + kSaveLibraryName.size() + kSaveClassName.size() + members.size());
    std::uint8_t* p = out.data();
    *p++ = kRecordHeader;
    p = putU32(p, kRecordId);
    p = putU32(p, 0xFFFFFFFFu);  // header id -1
    p = putU32(p, 1);            // major version
    p = putU32(p, 0);            // minor version
    *p++ = kRecordLibrary;
    p = putU32(p, kLibraryId);
    p = putString(p, kSaveLibraryName);
    *p++ = kRecordClassWithMembersAndTypes;
    p = putU32(p, kRecordId);
    p = putString(p, kSaveClassName);
    p = std::copy(members.begin(), members.end(), p);
    p = putU32(p, kLibraryId);
    out.resize(static_cast<std::size_t>(p - out.data()));
    return out;
  }();
  return bytes;
}

}  // namespace

std::vector<std::uint8_t> encodeSaveRecord(const ProgressRecord& record) {
  const std::vector<std::uint8_t>& fixed = prefix();
  // Room for everything: a state takes at most a record type, an id and a 5-byte length.
  std::size_t size = fixed.size() + 2 * 4 + kAchievementCount + 1;
  std::size_t texts = 0;
  for (const QuestionState& state : record.states) {
    size += 10 + (state ? state->size() : 0);
    texts += state ? state->size() : 0;
  }
  if (texts > kMaxSaveDecodedTextBytes) {
    throw std::invalid_argument("the question states add up to " + std::to_string(texts) +
                                " bytes, more than a save file may hold");
  }
  std::vector<std::uint8_t> out(size);
  std::uint8_t* p = std::copy(fixed.begin(), fixed.end(), out.data());
  p = putU32(p, static_cast<std::uint32_t>(record.EstrellasGanadas));
  p = putU32(p, static_cast<std::uint32_t>(record.EstrellasPerdidas));

  // The distinct texts written so far; a file has a handful ("co", "in", ""), one per question at most.
  std::array<const std::string*, kQuestionCount> distinct{};
  std::size_t count = 0;
  for (const QuestionState& state : record.states) {
    if (!state) {
      *p++ = kRecordObjectNull;
      continue;
    }
    // Texts of other lengths or first bytes are told apart without a call to compare them.
    const auto same = [&state](const std::string* known) {
      return known->size() == state->size() && (state->empty() || ((*known)[0] == (*state)[0] && *known == *state));
    };
    std::size_t i = 0;
    while (i < count && !same(distinct[i])) ++i;
    if (i < count) {
      *p++ = kRecordMemberReference;
      p = putU32(p, kFirstStringId + static_cast<std::uint32_t>(i));
      continue;
    }
    if (state->size() > kMaxSaveTextBytes) {
      throw std::invalid_argument("a question state of " + std::to_string(state->size()) +
                                  " bytes is longer than a save file may hold");
    }
    if (!isValidUtf8(*state)) throw std::invalid_argument("a question state is not valid UTF-8");
    *p++ = kRecordObjectString;
    p = putU32(p, kFirstStringId + static_cast<std::uint32_t>(count));
    p = putString(p, *state);
    distinct[count++] = &*state;
  }

  for (const bool flag : record.achievements) *p++ = flag ? 1 : 0;
  *p++ = kRecordMessageEnd;
  out.resize(static_cast<std::size_t>(p - out.data()));
  return out;
}

}  // namespace estrellas

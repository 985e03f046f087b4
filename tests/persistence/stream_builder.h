#pragma once
// Helpers to write save streams by hand, record by record, for the reader tests.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/save_record.h"

namespace estrellas::test {

using Bytes = std::vector<std::uint8_t>;

inline void putU8(Bytes& out, std::uint8_t v) { out.push_back(v); }

inline void putI32(Bytes& out, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(u >> shift));
}

inline void putLength(Bytes& out, std::uint32_t n) {
  while (n >= 0x80) {
    out.push_back(static_cast<std::uint8_t>((n & 0x7F) | 0x80));
    n >>= 7;
  }
  out.push_back(static_cast<std::uint8_t>(n));
}

inline void putString(Bytes& out, std::string_view text) {
  putLength(out, static_cast<std::uint32_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

inline void putBytes(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

struct MemberDecl {
  std::string name;
  std::uint8_t binaryType;     // 0 primitive, 1 string, ...
  std::uint8_t primitiveType;  // for primitive members
};

// The kSaveMemberCount members as the save record declares them.
inline std::vector<MemberDecl> saveMembers() {
  std::vector<MemberDecl> members;
  for (int i = 0; i < kSaveMemberCount; ++i) {
    const bool state = i >= 2 && i < 2 + kQuestionCount;
    const std::uint8_t binaryType = state ? 1 : 0;
    const std::uint8_t primitiveType = i < 2 ? 8 : 1;
    members.push_back({saveMemberName(i), binaryType, primitiveType});
  }
  return members;
}

inline Bytes header(std::int32_t rootId = 1) {
  Bytes out{0};
  putI32(out, rootId);
  putI32(out, -1);
  putI32(out, 1);
  putI32(out, 0);
  return out;
}

inline Bytes library(std::int32_t id = 2, std::string_view name = "OtraBiblioteca, Version=2.0.0.0") {
  Bytes out{12};
  putI32(out, id);
  putString(out, name);
  return out;
}

inline Bytes classRecord(const std::vector<MemberDecl>& members, std::int32_t objectId = 1,
                         std::string_view className = kSaveClassName, std::int32_t libraryId = 2) {
  Bytes out{5};
  putI32(out, objectId);
  putString(out, className);
  putI32(out, static_cast<std::int32_t>(members.size()));
  for (const MemberDecl& m : members) putString(out, m.name);
  for (const MemberDecl& m : members) putU8(out, m.binaryType);
  for (const MemberDecl& m : members) {
    if (m.binaryType == 0) putU8(out, m.primitiveType);
  }
  putI32(out, libraryId);
  return out;
}

// Header, library and the start of a class record (object id 1) that declares count members,
// before any member is written: for tests of what the reader does with the count alone.
inline Bytes classHeadDeclaring(std::int32_t count) {
  Bytes out = header();
  putBytes(out, library());
  putU8(out, 5);
  putI32(out, 1);
  putString(out, kSaveClassName);
  putI32(out, count);
  return out;
}

// Header, library and the class record of the standard members: all that precedes the values.
inline Bytes standardPrefix() {
  Bytes out = header();
  putBytes(out, library());
  putBytes(out, classRecord(saveMembers()));
  return out;
}

inline Bytes stringObject(std::int32_t id, std::string_view text) {
  Bytes out{6};
  putI32(out, id);
  putString(out, text);
  return out;
}

inline Bytes reference(std::int32_t id) {
  Bytes out{9};
  putI32(out, id);
  return out;
}

inline Bytes nulls(int n) { return Bytes(static_cast<std::size_t>(n), 10); }

// A complete stream of the standard members: counters 7 and 3, the given state records, flags
// (nine bytes), message end.
inline Bytes standardStream(const Bytes& stateRecords, const Bytes& flags = Bytes(kAchievementCount, 0)) {
  Bytes out = standardPrefix();
  putI32(out, 7);
  putI32(out, 3);
  putBytes(out, stateRecords);
  putBytes(out, flags);
  putU8(out, 11);
  return out;
}

}  // namespace estrellas::test

#pragma once
#include <cstdint>
#include <vector>

#include "persistence/save_record.h"

namespace estrellas::nrbf {

// Record types of the binary stream format, as far as the save record uses them.
constexpr std::uint8_t kRecordHeader = 0;
constexpr std::uint8_t kRecordClassWithMembersAndTypes = 5;
constexpr std::uint8_t kRecordObjectString = 6;
constexpr std::uint8_t kRecordMemberReference = 9;
constexpr std::uint8_t kRecordObjectNull = 10;
constexpr std::uint8_t kRecordMessageEnd = 11;
constexpr std::uint8_t kRecordLibrary = 12;
constexpr std::uint8_t kRecordNullMultiple256 = 13;
constexpr std::uint8_t kRecordNullMultiple = 14;

// Binary types of class members, and the primitive types the record's members have.
constexpr std::uint8_t kBinaryTypePrimitive = 0;
constexpr std::uint8_t kBinaryTypeString = 1;
constexpr std::uint8_t kPrimitiveBoolean = 1;
constexpr std::uint8_t kPrimitiveInt32 = 8;

// The types of save record member i: the question states are strings, the two counters Int32
// and the achievement flags Boolean (the primitive type of a string member is 0, unused).
constexpr std::uint8_t memberBinaryType(int i) {
  return i >= 2 && i < 2 + kQuestionCount ? kBinaryTypeString : kBinaryTypePrimitive;
}
constexpr std::uint8_t memberPrimitiveType(int i) {
  return i < 2 ? kPrimitiveInt32 : i < 2 + kQuestionCount ? std::uint8_t{0} : kPrimitiveBoolean;
}

// The member part of the save record's class record as this game writes it: the member count,
// the kSaveMemberCount names, their binary types and their primitive types.
const std::vector<std::uint8_t>& canonicalMemberBytes();

}  // namespace estrellas::nrbf

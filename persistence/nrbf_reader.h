#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/result.h"
#include "persistence/save_record.h"

namespace estrellas {

// Limits of the reader: a stream beyond any of them is refused, whatever else it holds.
// A file the game writes is about 5 KiB; these are far above that and keep what any accepted
// file costs (its bytes, then the texts of its record; a save writes and syncs those texts) to
// about a MiB of memory and a few milliseconds.
inline constexpr std::size_t kMaxSaveTextBytes = std::size_t{256} << 10;         // one length-prefixed string
inline constexpr std::size_t kMaxSaveDecodedTextBytes = std::size_t{256} << 10;  // all texts of the record
inline constexpr std::int32_t kMaxSaveClassMembers = 4096;                       // members of the class record
inline constexpr std::size_t kMaxSaveLibraries = 64;                             // library records
inline constexpr std::size_t kMaxSaveFileBytes = std::size_t{1} << 20;           // a whole save file

// The record of an accepted stream, and what the stream held that was ignored or defaulted
// (trailing bytes, missing members).
struct DecodedSave {
  // Built member by member: a record value-initialised as a whole would first be cleared byte by
  // byte, which costs as much as decoding a tenth of it.
  DecodedSave() {}  // NOLINT(modernize-use-equals-default)
  ProgressRecord record;
  std::vector<std::string> warnings;
};

// A decoded record, or why the stream was refused and the offset of the byte at which that was
// found.
using DecodeResult = Result<DecodedSave>;

// Decodes one save file. The reader is strict and bounded: every length is checked against the
// bytes left before anything is allocated, the texts put into the record add up to at most
// kMaxSaveDecodedTextBytes (a reference counts as its text), and any input ends in a record or
// an error.
//
// What it accepts beyond what the writer produces:
// - any number of library records (up to kMaxSaveLibraries) with any names before the class
//   record; the record is recognised by its class name alone;
// - the kSaveMemberCount members in any order, matched by name; extra members of primitive or string type
//   are read and ignored (other member types are refused); missing members keep their default
//   values (no value, 0, false) and are named in a warning;
// - bytes after the message end, which are ignored with a warning;
// - for a string member: a new string with any unused positive object id, a reference to a
//   string read earlier in the stream, an object null, or a run of nulls (records 13 and 14)
//   covering that many consecutive string members;
// - any nonzero boolean byte as true.
DecodeResult decodeSaveRecord(const std::uint8_t* data, std::size_t size);
DecodeResult decodeSaveRecord(const std::vector<std::uint8_t>& bytes);

}  // namespace estrellas

#include "persistence/nrbf_reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <utility>

#include "persistence/nrbf_records.h"
#include "persistence/utf8.h"

namespace estrellas {

namespace {

using namespace nrbf;

// Names of every record type the format defines, for error messages.
const char* recordTypeName(std::uint8_t type) {
  switch (type) {
    case 0: return "serialization header";
    case 1: return "class with id";
    case 2: return "system class with members";
    case 3: return "class with members";
    case 4: return "system class with members and types";
    case 5: return "class with members and types";
    case 6: return "string object";
    case 7: return "binary array";
    case 8: return "typed primitive";
    case 9: return "member reference";
    case 10: return "object null";
    case 11: return "message end";
    case 12: return "binary library";
    case 13: return "object null run (1-byte count)";
    case 14: return "object null run (4-byte count)";
    case 15: return "array of primitives";
    case 16: return "array of objects";
    case 17: return "array of strings";
    case 21: return "method call";
    case 22: return "method return";
    default: return nullptr;
  }
}

const char* binaryTypeName(std::uint8_t type) {
  static constexpr std::array<const char*, 8> names = {
      "primitive", "string", "object", "system class", "class", "object array", "string array", "primitive array"};
  return type < names.size() ? names[type] : nullptr;
}

constexpr std::uint8_t kPrimitiveChar = 3;
constexpr std::uint8_t kPrimitiveDecimal = 5;

constexpr int kVariableSize = -1;  // Char: one UTF-8 encoded character
constexpr int kStringSize = -2;    // Decimal: a length-prefixed string
constexpr int kInvalid = 0;

// Bytes a primitive member value takes, by primitive type.
constexpr std::array<int, 17> kPrimitiveSizes = {
    kInvalid,       // 0
    1,              // Boolean
    1,              // Byte
    kVariableSize,  // Char
    kInvalid,       // 4 (unused)
    kStringSize,    // Decimal
    8,              // Double
    2,              // Int16
    4,              // Int32
    8,              // Int64
    1,              // SByte
    4,              // Single
    8,              // TimeSpan
    8,              // DateTime
    2,              // UInt16
    4,              // UInt32
    8,              // UInt64
};

int primitiveSize(std::uint8_t type) { return type < kPrimitiveSizes.size() ? kPrimitiveSizes[type] : kInvalid; }

constexpr int kFirstState = 2;
constexpr int kFirstFlag = 2 + kQuestionCount;


// The record index of a member name, or -1 for a name the save record does not have.
int memberIndexOf(std::string_view name) {
  constexpr std::string_view kPrefix = "Pregunta";
  constexpr std::string_view kSuffix = "CorrectaIncorrecta";
  if (name.size() > kPrefix.size() + kSuffix.size() && name.substr(0, kPrefix.size()) == kPrefix &&
      name.substr(name.size() - kSuffix.size()) == kSuffix) {
    const std::string_view digits = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
    if (digits.size() > 3 || digits[0] == '0') return -1;
    int n = 0;
    for (const char c : digits) {
      if (c < '0' || c > '9') return -1;
      n = n * 10 + (c - '0');
    }
    return n <= kQuestionCount ? kFirstState + n - 1 : -1;
  }
  if (name == "EstrellasGanadas") return 0;
  if (name == "EstrellasPerdidas") return 1;
  for (std::size_t i = 0; i < kAchievementFlagNames.size(); ++i) {
    if (name == kAchievementFlagNames[i]) return kFirstFlag + static_cast<int>(i);
  }
  return -1;
}

// A name from the stream, quoted and shortened for an error message.
std::string quoted(std::string_view text) {
  constexpr std::size_t kMax = 64;
  std::size_t cut = text.size();
  if (cut > kMax) {
    cut = kMax;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole characters only
  }
  std::string out;
  out.reserve(cut + 5);
  out += '\'';
  out.append(text.substr(0, cut));
  if (cut < text.size()) out += "...";
  out += '\'';
  return out;
}

struct Failure {
  std::string message;
  std::size_t offset;
};

[[noreturn]] void fail(std::size_t offset, std::string message) { throw Failure{std::move(message), offset}; }

// An object read so far, by id: a library, the save record or a string.
enum class Kind : std::uint8_t { Library, Record, String };
struct Known {
  std::int32_t id;
  Kind kind;
  std::string_view text;
};

const char* kindName(Kind kind) {
  switch (kind) {
    case Kind::Library: return "a library";
    case Kind::Record: return "the save record";
    case Kind::String: return "a string";
  }
  return "nothing";
}

struct Member {
  std::string_view name;
  int index = -1;  // in the save record, or -1 for an extra member
  std::uint8_t binaryType = 0;
  std::uint8_t primitiveType = 0;
};

// The members the writer declares, in its order. Most files carry exactly these members (the
// bytes of canonicalMemberBytes()), so one comparison stands for parsing them all.
const std::array<Member, kSaveMemberCount>& canonicalMembers() {
  static const std::array<Member, kSaveMemberCount> members = [] {
    static std::array<std::string, kSaveMemberCount> names;
    std::array<Member, kSaveMemberCount> m{};
    for (int i = 0; i < kSaveMemberCount; ++i) {
      const auto k = static_cast<std::size_t>(i);
      names[k] = saveMemberName(i);
      m[k] = Member{names[k], i, memberBinaryType(i), memberPrimitiveType(i)};
    }
    return m;
  }();
  return members;
}

// Four bytes, least significant first.
std::uint32_t le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Gives a state its text, inlined into the loop that reads the values, where it runs for nearly
// every member. The texts the game writes are two bytes ("co", "in") or none: a copy of a length
// the compiler knows is a few moves, where a copy of any length is a call that costs more than
// reading the member did.
#if defined(__GNUC__) || defined(__clang__)
[[gnu::always_inline]]
#endif
inline void putText(QuestionState& state, std::string_view text) {
  switch (text.size()) {
    case 0: state.emplace(); return;
    case 1: state.emplace(text.data(), 1); return;
    case 2: state.emplace(text.data(), 2); return;
    case 3: state.emplace(text.data(), 3); return;
    default: state.emplace(text);
  }
}

// What the reader needs to know of a member to read its value.
struct Shape {
  int index;  // in the save record, or -1 for an extra member
  std::uint8_t binaryType;
  std::uint8_t primitiveType;
};

class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  // What was ignored or defaulted in a stream that was accepted.
  std::vector<std::string> takeWarnings() { return std::move(warnings_); }

  void read(ProgressRecord& record) {
    const std::int32_t rootId = readHeader();
    for (;;) {
      const std::size_t at = pos_;
      const std::uint8_t type = u8("the record after the header");
      if (type == kRecordClassWithMembersAndTypes) break;
      if (type != kRecordLibrary) unexpectedRecord(at, type, "where the save record's class record belongs");
      readLibrary(at);
    }
    readClass(rootId);
    if (members_ == canonicalMembers().data()) {
      readValues<true>(record);
    } else {
      readValues<false>(record);
    }

    const std::size_t at = pos_;
    const std::uint8_t type = u8("the message end record");
    if (type != kRecordMessageEnd) unexpectedRecord(at, type, "after the save record's values, where the message end belongs");
    // Bytes after a complete stream (left by a longer file this one replaced, say) are ignored,
    // as the format's own readers do.
    if (pos_ != size_) {
      warnings_.push_back(std::to_string(size_ - pos_) + " bytes after the end of the record (from byte " +
                          std::to_string(pos_) + ") were ignored");
    }
  }

 private:
  // --- primitive reads; each one checks the bytes left first ---

  [[noreturn]] void failHere(std::size_t offset, const std::string& message) const {
    if (current_ == kNoMember) fail(offset, message);
    fail(offset, message + " (member " + quoted(members_[current_].name) + ")");
  }

  void need(std::size_t n, const char* what) const {
    if (n > size_ - pos_) failHere(pos_, std::string("the file ends inside ") + what);
  }

  std::uint8_t u8(const char* what) {
    need(1, what);
    return data_[pos_++];
  }

  std::uint32_t u32(const char* what) {
    need(4, what);
    const std::uint8_t* p = data_ + pos_;
    pos_ += 4;
    return le32(p);
  }

  std::int32_t i32(const char* what) { return static_cast<std::int32_t>(u32(what)); }

  // A positive object or library id.
  std::int32_t id(const char* what) {
    const std::size_t at = pos_;
    const std::int32_t value = i32(what);
    if (value <= 0) failHere(at, std::string(what) + " is " + std::to_string(value) + ", not a positive id");
    return value;
  }

  void skip(std::size_t n, const char* what) {
    need(n, what);
    pos_ += n;
  }

  // A length of the form 7 bits a byte, least significant first, of five bytes at most.
  std::uint32_t longLength(const char* what) {
    const std::size_t at = pos_;
    std::uint32_t length = 0;
    for (int i = 0;; ++i) {
      const std::uint8_t b = u8(what);
      if (i == 4) {
        if (b & 0x80) failHere(at, std::string("the length of ") + what + " takes more than 5 bytes");
        if (b > 0x07) failHere(at, std::string("the length of ") + what + " is over 2^31-1");
      }
      length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
      if ((b & 0x80) == 0) return length;
    }
  }

  // A length-prefixed string, not yet checked as UTF-8.
  std::string_view rawString(const char* what) {
    const std::size_t at = pos_;
    // Almost every length fits in one byte.
    const std::uint32_t length = pos_ < size_ && data_[pos_] < 0x80 ? data_[pos_++] : longLength(what);
    if (length > kMaxSaveTextBytes) {
      failHere(at, std::string(what) + " is " + std::to_string(length) + " bytes long, over the limit of " +
                       std::to_string(kMaxSaveTextBytes));
    }
    if (length > size_ - pos_) {
      failHere(at, std::string(what) + " is " + std::to_string(length) + " bytes long, but only " +
                       std::to_string(size_ - pos_) + " bytes are left");
    }
    const std::string_view text(reinterpret_cast<const char*>(data_ + pos_), length);
    pos_ += length;
    return text;
  }

  void checkUtf8(std::string_view text, const char* what) const {
    const std::size_t bad = firstInvalidUtf8(text);
    if (bad != std::string_view::npos) {
      const std::size_t start = static_cast<std::size_t>(reinterpret_cast<const std::uint8_t*>(text.data()) - data_);
      failHere(start + bad, std::string(what) + " is not valid UTF-8");
    }
  }

  std::string_view string(const char* what) {
    const std::string_view text = rawString(what);
    checkUtf8(text, what);
    return text;
  }

  [[noreturn]] void unexpectedRecord(std::size_t at, std::uint8_t type, const char* where) const {
    const char* name = recordTypeName(type);
    if (name == nullptr) failHere(at, "unknown record type " + std::to_string(type));
    failHere(at, "record type " + std::to_string(type) + " (" + name + ") is not allowed " + where);
  }

  // --- objects by id: a few in a game's file, at most one per library and string member ---

  // Ids under kIndexedIds (the ones writers use) are found through smallIds_, which holds an
  // object's place plus one; larger ids by a search.
  static constexpr std::int32_t kIndexedIds = 128;

  const Known* findObject(std::int32_t id) const {
    if (id >= 0 && id < kIndexedIds) {
      const std::uint16_t place = smallIds_[static_cast<std::size_t>(id)];
      return place == 0 ? nullptr : &objectAt(place - 1u);
    }
    for (std::size_t k = 0; k < objectCount_; ++k)
      if (objectAt(k).id == id) return &objectAt(k);
    return nullptr;
  }
  // Each id is added once (the callers refuse one that is taken).
  void addObject(std::int32_t id, Kind kind, std::string_view text = {}) {
    if (objectCount_ < kInlineObjects) {
      inlineObjects_[objectCount_] = Known{id, kind, text};
    } else {
      moreObjects_.push_back(Known{id, kind, text});
    }
    ++objectCount_;
    if (id >= 0 && id < kIndexedIds) smallIds_[static_cast<std::size_t>(id)] = static_cast<std::uint16_t>(objectCount_);
  }
  const Known& objectAt(std::size_t place) const {
    return place < kInlineObjects ? inlineObjects_[place] : moreObjects_[place - kInlineObjects];
  }

  // --- records ---

  std::int32_t readHeader() {
    const std::uint8_t type = u8("the serialization header");
    if (type != kRecordHeader) fail(0, "not a save file: it does not start with a serialization header");
    const std::int32_t rootId = i32("the serialization header");
    i32("the serialization header");  // header id: -1 in files of this kind, not used
    const std::size_t versionAt = pos_;
    const std::int32_t major = i32("the serialization header");
    const std::int32_t minor = i32("the serialization header");
    if (major != 1 || minor != 0) {
      fail(versionAt, "unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
    }
    return rootId;
  }

  void readLibrary(std::size_t at) {
    const std::size_t idAt = pos_;
    const std::int32_t libraryId = id("the library id");
    string("the library name");
    if (libraryCount_ == kMaxSaveLibraries) {
      fail(at, "more than " + std::to_string(kMaxSaveLibraries) + " library records");
    }
    for (const std::int32_t known : libraries()) {
      if (known == libraryId) fail(idAt, "library id " + std::to_string(libraryId) + " is declared twice");
    }
    libraries_[libraryCount_++] = libraryId;
  }

  void readClass(std::int32_t rootId) {
    const std::size_t idAt = pos_;
    const std::int32_t objectId = id("the save record's object id");
    if (objectId != rootId) {
      fail(idAt, "the header names object " + std::to_string(rootId) + " as the root, but the class record is object " +
                     std::to_string(objectId));
    }
    for (const std::int32_t known : libraries()) {
      if (known == objectId) fail(idAt, "object id " + std::to_string(objectId) + " is already a library id");
    }

    const std::size_t nameAt = pos_;
    const std::string_view className = string("the class name");
    if (className != kSaveClassName) {
      fail(nameAt, "the root object is of class " + quoted(className) + ", not " + quoted(kSaveClassName));
    }

    const std::vector<std::uint8_t>& canonical = canonicalMemberBytes();
    if (canonical.size() <= size_ - pos_ && std::memcmp(data_ + pos_, canonical.data(), canonical.size()) == 0) {
      members_ = canonicalMembers().data();
      memberCount_ = kSaveMemberCount;
      pos_ += canonical.size();
    } else {
      readMembers();
    }

    const std::size_t libraryAt = pos_;
    const std::int32_t libraryId = i32("the class record's library id");
    bool known = false;
    for (const std::int32_t l : libraries()) known = known || l == libraryId;
    if (!known) {
      fail(libraryAt, "the class record names library " + std::to_string(libraryId) +
                          ", which the stream has not declared before it");
    }

    for (const std::int32_t l : libraries()) addObject(l, Kind::Library);
    addObject(objectId, Kind::Record);
  }

  // The member count, names and types of a class record in any form.
  void readMembers() {
    const std::size_t countAt = pos_;
    const std::int32_t count = i32("the member count");
    if (count < 0) fail(countAt, "negative member count " + std::to_string(count));
    if (count > kMaxSaveClassMembers) {
      fail(countAt, "the class record declares " + std::to_string(count) + " members, over the limit of " +
                        std::to_string(kMaxSaveClassMembers));
    }
    // Each member takes at least a one-byte name and a one-byte type: check before allocating.
    if (2 * static_cast<std::size_t>(count) > size_ - pos_) {
      fail(countAt, "the class record declares " + std::to_string(count) + " members, more than the " +
                        std::to_string(size_ - pos_) + " bytes left can hold");
    }
    ownMembers_.resize(static_cast<std::size_t>(count));
    members_ = ownMembers_.data();
    memberCount_ = ownMembers_.size();

    std::array<bool, kSaveMemberCount> seen{};
    for (Member& m : ownMembers_) {
      const std::size_t at = pos_;
      m.name = rawString("a member name");
      m.index = memberIndexOf(m.name);
      if (m.index < 0) {
        checkUtf8(m.name, "a member name");
        continue;
      }
      bool& present = seen[static_cast<std::size_t>(m.index)];
      if (present) fail(at, "member " + quoted(m.name) + " appears twice");
      present = true;
    }
    // A member the file lacks (a file of a version with fewer achievements, say) keeps its
    // default value, as the format's own readers do; the load says which ones.
    std::vector<std::string> missing;
    for (int i = 0; i < kSaveMemberCount; ++i) {
      if (!seen[static_cast<std::size_t>(i)]) missing.push_back(saveMemberName(i));
    }
    if (!missing.empty()) {
      constexpr std::size_t kNamed = 5;
      std::string names;
      for (std::size_t k = 0; k < missing.size() && k < kNamed; ++k) names += (k == 0 ? "" : ", ") + missing[k];
      if (missing.size() > kNamed) names += " and " + std::to_string(missing.size() - kNamed) + " more";
      warnings_.push_back("it lacks " + std::to_string(missing.size()) + " member" + (missing.size() == 1 ? "" : "s") +
                          " (" + names + "), which were given their default values");
    }

    for (Member& m : ownMembers_) {
      const std::size_t at = pos_;
      m.binaryType = u8("the member types");
      const char* name = binaryTypeName(m.binaryType);
      if (name == nullptr) {
        fail(at, "member " + quoted(m.name) + " has unknown binary type " + std::to_string(m.binaryType));
      }
      const std::uint8_t expected = m.index < 0 ? m.binaryType : memberBinaryType(m.index);
      if (m.binaryType != kBinaryTypePrimitive && m.binaryType != kBinaryTypeString) {
        fail(at, "member " + quoted(m.name) + " is of binary type " + std::to_string(m.binaryType) + " (" + name +
                     "); only primitive and string members are supported");
      }
      if (m.binaryType != expected) {
        fail(at, "member " + quoted(m.name) + " is of binary type " + name + ", not " +
                     binaryTypeName(expected));
      }
    }

    for (Member& m : ownMembers_) {
      if (m.binaryType != kBinaryTypePrimitive) continue;
      const std::size_t at = pos_;
      m.primitiveType = u8("the member types");
      if (primitiveSize(m.primitiveType) == kInvalid) {
        fail(at, "member " + quoted(m.name) + " has unsupported primitive type " + std::to_string(m.primitiveType));
      }
      if (m.index >= 0) {
        const std::uint8_t expected = memberPrimitiveType(m.index);
        if (m.primitiveType != expected) {
          fail(at, "member " + quoted(m.name) + " is of primitive type " + std::to_string(m.primitiveType) + ", not " +
                       (expected == kPrimitiveBoolean ? "Boolean (1)" : "Int32 (8)"));
        }
      }
    }

  }

  // The values of the members, in the order the class record declared them. With kCanonical
  // the members are the writer's (members_ is canonicalMembers()), so what each one is follows
  // from its place and nothing is looked up.
  template <bool kCanonical>
  void readValues(ProgressRecord& record) {
    const Member* const members = members_;
    const std::size_t count = memberCount_;
    const std::uint8_t* const data = data_;
    const std::size_t size = size_;
    // The cursor, the table of ids and the objects stay in registers while the forms nearly every
    // value takes (a reference to a text read before, a null, a counter, a flag) are read in place;
    // any other form, and any of these that is wrong, is read again by the general functions,
    // which say what is wrong (and may add an object, after which the table is taken again).
    std::size_t pos = pos_;
    const std::uint16_t* ids = smallIds_.data();
    const Known* const objects = inlineObjects_.data();
    std::size_t decodedText = 0;  // bytes of text put into the record
    std::size_t nullsLeft = 0;    // of the current null run
    for (std::size_t i = 0; i < count; ++i) {
      const auto place = static_cast<int>(i);
      const Shape m = kCanonical ? Shape{place, memberBinaryType(place), memberPrimitiveType(place)}
                                 : Shape{members[i].index, members[i].binaryType, members[i].primitiveType};
      if (m.binaryType == kBinaryTypeString) {
        if (nullsLeft > 0) {
          --nullsLeft;
          continue;
        }
        if (pos < size && data[pos] == kRecordObjectNull) {
          ++pos;
          continue;
        }
        if (pos < size && data[pos] == kRecordMemberReference && size - pos >= 5) {
          const std::uint32_t target = le32(data + pos + 1);
          const std::uint16_t known = target < kIndexedIds ? ids[target] : 0;
          if (known != 0 && known <= kInlineObjects && objects[known - 1u].kind == Kind::String) {
            const std::string_view text = objects[known - 1u].text;
            if (m.index < 0) {
              pos += 5;
              continue;
            }
            // Every value is a copy in memory, a reference to a long text as much as the text itself.
            if (decodedText + text.size() <= kMaxSaveDecodedTextBytes) {
              pos += 5;
              decodedText += text.size();
              putText(record.states[static_cast<std::size_t>(m.index - kFirstState)], text);
              continue;
            }
          }
        }
        current_ = i;
        pos_ = pos;
        const std::size_t at = pos_;
        std::string_view text;
        std::size_t run = 0;
        if (readStringValue(text, run)) {
          if (m.index >= 0) {
            decodedText += text.size();
            if (decodedText > kMaxSaveDecodedTextBytes) {
              failHere(at, "the record's texts add up to more than the limit of " +
                               std::to_string(kMaxSaveDecodedTextBytes) + " bytes");
            }
            putText(record.states[static_cast<std::size_t>(m.index - kFirstState)], text);
          }
        } else if (run > 1) {
          std::size_t available = 0;
          for (std::size_t k = i; k < count && available < run; ++k, ++available) {
            if (members[k].binaryType != kBinaryTypeString) break;
          }
          if (run > available) {
            failHere(at, "a run of " + std::to_string(run) + " nulls is longer than the " +
                               std::to_string(available) + " string members it can cover");
          }
          nullsLeft = run - 1;
        }
        pos = pos_;
        continue;
      }
      if (m.primitiveType == kPrimitiveBoolean && pos < size) {
        // Like the format's own readers, any nonzero byte is true.
        if (m.index >= kFirstFlag) record.achievements[static_cast<std::size_t>(m.index - kFirstFlag)] = data[pos] != 0;
        ++pos;
        continue;
      }
      if (m.primitiveType == kPrimitiveInt32 && size - pos >= 4) {
        const auto value = static_cast<std::int32_t>(le32(data + pos));
        if (m.index == 0) record.EstrellasGanadas = value;
        if (m.index == 1) record.EstrellasPerdidas = value;
        pos += 4;
        continue;
      }
      current_ = i;
      pos_ = pos;
      readPrimitiveValue(m, record);
      pos = pos_;
    }
    pos_ = pos;
    current_ = kNoMember;
  }

  // Reads the value of a string member: true with its text, or false for no value, with run set to
  // the number of members the null record covers.
  bool readStringValue(std::string_view& text, std::size_t& run) {
    const std::size_t at = pos_;
    const std::uint8_t type = u8("a string value");
    switch (type) {
      case kRecordObjectString: {
        const std::size_t idAt = pos_;
        const std::int32_t objectId = id("the string's object id");
        text = string("the string");
        if (const Known* taken = findObject(objectId)) {
          failHere(idAt, "object id " + std::to_string(objectId) + " is already " + kindName(taken->kind));
        }
        addObject(objectId, Kind::String, text);
        return true;
      }
      case kRecordMemberReference: {
        const std::size_t idAt = pos_;
        const std::int32_t target = i32("the member reference");
        const Known* entry = findObject(target);
        if (entry == nullptr) {
          failHere(idAt, "reference to object " + std::to_string(target) + ", which no earlier string has");
        }
        if (entry->kind != Kind::String) {
          failHere(idAt, "reference to object " + std::to_string(target) + ", which is " + kindName(entry->kind) +
                             ", not a string");
        }
        text = entry->text;
        return true;
      }
      case kRecordObjectNull:
        run = 1;
        return false;
      case kRecordNullMultiple256:
        run = u8("the null run");
        break;
      case kRecordNullMultiple: {
        const std::int32_t count = i32("the null run");
        run = count < 0 ? 0 : static_cast<std::size_t>(count);
        break;
      }
      default:
        unexpectedRecord(at, type, "as the value of a string member");
    }
    if (run == 0) failHere(at, "a run of nulls must cover at least one member");
    return false;
  }

  void readPrimitiveValue(const Shape& m, ProgressRecord& record) {
    switch (m.primitiveType) {
      case kPrimitiveInt32: {
        const std::int32_t value = i32("a 32-bit integer value");
        if (m.index == 0) record.EstrellasGanadas = value;
        if (m.index == 1) record.EstrellasPerdidas = value;
        return;
      }
      case kPrimitiveBoolean: {
        // Like the format's own readers, any nonzero byte is true.
        const bool value = u8("a boolean value") != 0;
        if (m.index >= kFirstFlag) record.achievements[static_cast<std::size_t>(m.index - kFirstFlag)] = value;
        return;
      }
      case kPrimitiveChar: {
        const std::size_t at = pos_;
        const std::uint8_t lead = u8("a character value");
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        skip(length - 1, "a character value");
        checkUtf8(std::string_view(reinterpret_cast<const char*>(data_ + at), length), "a character value");
        return;
      }
      case kPrimitiveDecimal:
        string("a decimal value");
        return;
      default:
        skip(static_cast<std::size_t>(primitiveSize(m.primitiveType)), "a primitive value");
    }
  }

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  static constexpr std::size_t kNoMember = ~std::size_t{0};
  std::size_t current_ = kNoMember;  // the member whose value is being read, for error messages
  // The libraries declared, and the objects read so far (libraries, the record and at most one
  // string per member), kept in place up to the few a game's file has: a decode allocates nothing
  // of its own for them.
  std::array<std::int32_t, kMaxSaveLibraries> libraries_;
  std::size_t libraryCount_ = 0;
  struct Libraries {
    const std::int32_t* first;
    const std::int32_t* last;
    const std::int32_t* begin() const { return first; }
    const std::int32_t* end() const { return last; }
  };
  Libraries libraries() const { return {libraries_.data(), libraries_.data() + libraryCount_}; }
  const Member* members_ = nullptr;  // the canonical members or ownMembers_
  std::size_t memberCount_ = 0;
  std::vector<Member> ownMembers_;
  static constexpr std::size_t kInlineObjects = 16;
  std::array<Known, kInlineObjects> inlineObjects_;
  std::vector<Known> moreObjects_;
  std::size_t objectCount_ = 0;
  std::array<std::uint16_t, kIndexedIds> smallIds_{};
  static_assert(kMaxSaveLibraries + 1 + kMaxSaveClassMembers < 0xFFFF, "an object's place fits in smallIds_");
  std::vector<std::string> warnings_;
};

}  // namespace

DecodeResult decodeSaveRecord(const std::uint8_t* data, std::size_t size) {
  if (data == nullptr) size = 0;
  // Every path returns this one object, so the compiler builds it in the caller's place and the
  // record (a text per question) is never moved.
  DecodeResult result(std::in_place);
  // The same bound as for a file on disk, so no caller can hand the reader more than a save can be.
  if (size > kMaxSaveFileBytes) {
    result = Problem{"file too large: " + std::to_string(size) + " bytes, limit " + std::to_string(kMaxSaveFileBytes), 0};
    return result;
  }
  try {
    Reader reader(data, size);
    reader.read(result.value().record);
    result.value().warnings = reader.takeWarnings();
  } catch (Failure& failure) {
    result = Problem{std::move(failure.message), failure.offset};
  }
  return result;
}

DecodeResult decodeSaveRecord(const std::vector<std::uint8_t>& bytes) {
  return decodeSaveRecord(bytes.data(), bytes.size());
}

}  // namespace estrellas

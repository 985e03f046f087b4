#pragma once
// Save files written to hurt the reader: references that point at anything but a string, huge
// declared lengths and counts, text that is not UTF-8, a class of a million members, a file of
// 100 MB. Shared by the load-path tests and the decoding benchmark.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "persistence/nrbf_reader.h"
#include "tests/persistence/stream_builder.h"

namespace estrellas::test {

struct HostileSaveFile {
  std::string name;
  Bytes bytes;             // the start of the file
  std::size_t size = 0;    // the whole file: bytes followed by zeros up to this size
  std::string reason;      // part of the error that refuses it
};

constexpr std::size_t kHugeFileBytes = std::size_t{100} << 20;
constexpr std::int32_t kMillionMembers = 1000000;

// The first string member's value record replaced by value, the other 124 states null.
inline Bytes streamWithFirstState(const Bytes& value) {
  Bytes states = value;
  putBytes(states, nulls(kQuestionCount - 1));
  return standardStream(states);
}

// A string object whose declared length is given by the raw length bytes, with a few bytes after.
inline Bytes stringWithRawLength(const Bytes& lengthBytes) {
  Bytes out{6};
  putI32(out, 3);
  putBytes(out, lengthBytes);
  putBytes(out, Bytes(16, 'x'));
  return out;
}

inline Bytes stringWithRawText(const Bytes& text) {
  Bytes out{6};
  putI32(out, 3);
  putLength(out, static_cast<std::uint32_t>(text.size()));
  putBytes(out, text);
  return out;
}

// Header, library and the start of a class record declaring count members, followed by
// presentMembers members written out in full (one-letter names, primitive Int32).
inline Bytes classDeclaring(std::int32_t count, std::size_t presentMembers) {
  Bytes out = classHeadDeclaring(count);
  out.reserve(out.size() + presentMembers * 4 + 4);
  for (std::size_t i = 0; i < presentMembers; ++i) putString(out, "m");
  out.insert(out.end(), presentMembers, std::uint8_t{0});  // binary type: primitive
  out.insert(out.end(), presentMembers, std::uint8_t{8});  // primitive type: Int32
  putI32(out, 2);
  return out;
}

// A hostile file's name and how to make it. A test program lists every file each time it starts
// (once per test case), and some take a while to build under the sanitizers (a class of a million
// members written out, texts of 256 KiB): each test builds only its own.
struct HostileSaveFileRecipe {
  std::string name;
  std::function<HostileSaveFile()> make;
};

inline std::vector<HostileSaveFileRecipe> hostileSaveFileRecipes() {
  std::vector<HostileSaveFileRecipe> recipes;
  // size: the whole file, the built bytes followed by zeros (0: the built bytes alone).
  const auto add = [&recipes](std::string name, std::function<Bytes()> build, std::string reason,
                              std::size_t size = 0) {
    recipes.push_back({name, [name, build = std::move(build), reason = std::move(reason), size] {
                         Bytes bytes = build();
                         const std::size_t whole = size != 0 ? size : bytes.size();
                         return HostileSaveFile{name, std::move(bytes), whole, reason};
                       }});
  };

  // Member references. Only strings have ids that a reference may name; a reference itself has
  // none, so a chain or a cycle can only be written as a reference to something else.
  add("reference to the save record itself (a cycle)", [] { return streamWithFirstState(reference(1)); },
      "reference to object 1, which is the save record, not a string");
  add("reference to the library", [] { return streamWithFirstState(reference(2)); },
      "reference to object 2, which is a library, not a string");
  add("reference to a string that comes later", [] {
        Bytes states = reference(4);
        putBytes(states, stringObject(4, "co"));
        putBytes(states, nulls(kQuestionCount - 2));
        return standardStream(states);
      }, "which no earlier string has");
  add("124 references ending in one to an unknown object", [] {
        Bytes states = stringObject(3, "co");
        for (int n = 2; n < kQuestionCount; ++n) putBytes(states, reference(3));
        putBytes(states, reference(1000));
        return standardStream(states);
      }, "reference to object 1000, which no earlier string has");
  // One text as long as a text may be and 124 references to it: each reference is a copy in
  // memory (with 1 MiB texts, such a file once cost hundreds of MB).
  add("256 KiB text and 124 references to it", [] {
        Bytes states = stringObject(3, std::string(kMaxSaveTextBytes, 'x'));
        for (int n = 2; n <= kQuestionCount; ++n) putBytes(states, reference(3));
        return standardStream(states);
      }, "add up to more than the limit");

  // Declared lengths and counts far beyond the file.
  add("string declaring 2^31-1 bytes",
      [] { return streamWithFirstState(stringWithRawLength({0xFF, 0xFF, 0xFF, 0xFF, 0x07})); },
      "2147483647 bytes long, over the limit");
  add("string declaring 256 KiB in a small file",
      [] { return streamWithFirstState(stringWithRawLength({0x80, 0x80, 0x10})); }, "262144 bytes long, but only");
  add("string length of more than 5 bytes",
      [] { return streamWithFirstState(stringWithRawLength({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01})); },
      "takes more than 5 bytes");
  add("run of 2^31-1 nulls", [] {
        Bytes run{14};
        putI32(run, 0x7FFFFFFF);
        return streamWithFirstState(run);
      }, "a run of 2147483647 nulls is longer than the");
  add("class record declaring 2^31-1 members", [] { return classDeclaring(0x7FFFFFFF, 0); },
      "declares 2147483647 members, over the limit");
  add("class record declaring 10^6 members", [] { return classDeclaring(kMillionMembers, 0); },
      "declares 1000000 members, over the limit");
  // Too large for the game to read at all; the decoder alone refuses the member count.
  add("class record with 10^6 members written out", [] { return classDeclaring(kMillionMembers, kMillionMembers); },
      "file too large");
  add("100 library records", [] {
        Bytes out = header();
        for (std::int32_t id = 2; id < 2 + 100; ++id) putBytes(out, library(id));
        return out;
      }, "more than 64 library records");

  // Text that is not UTF-8.
  add("state with an overlong encoding", [] { return streamWithFirstState(stringWithRawText({'c', 0xC0, 0xAF})); },
      "the string is not valid UTF-8");
  add("state with a surrogate", [] { return streamWithFirstState(stringWithRawText({0xED, 0xA0, 0x80})); },
      "the string is not valid UTF-8");
  add("state with a stray continuation byte",
      [] { return streamWithFirstState(stringWithRawText({'o', 'k', 0x80})); }, "the string is not valid UTF-8");
  add("256 KiB state whose last byte is not UTF-8", [] {
        Bytes text(kMaxSaveTextBytes, 'a');  // as long as a text may be, so the whole of it is checked
        text.back() = 0xFF;
        return streamWithFirstState(stringWithRawText(text));
      }, "the string is not valid UTF-8");
  add("library name that is not UTF-8", [] {
        Bytes out = header();
        putBytes(out, library(2, std::string("Biblioteca\xFF")));
        return out;
      }, "the library name is not valid UTF-8");

  // A complete, valid record at the start of a 100 MB file.
  add("file of 100 MB", [] {
        Bytes states = stringObject(3, "co");
        putBytes(states, nulls(kQuestionCount - 1));
        return standardStream(states);
      }, "file too large", kHugeFileBytes);
  return recipes;
}

// Every hostile file, built.
inline std::vector<HostileSaveFile> hostileSaveFiles() {
  std::vector<HostileSaveFile> files;
  for (const HostileSaveFileRecipe& recipe : hostileSaveFileRecipes()) files.push_back(recipe.make());
  return files;
}

}  // namespace estrellas::test

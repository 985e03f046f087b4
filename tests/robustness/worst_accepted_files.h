#pragma once
// The most expensive save files the game still accepts, one for each limit a file can reach: the
// largest file, the most text in the record, the most copies of one text and the most distinct
// texts. The benchmarks measure loading and saving them; the tests check they are accepted.
#include <string>
#include <vector>

#include "persistence/nrbf_reader.h"
#include "tests/persistence/stream_builder.h"

namespace estrellas::test {

struct AcceptedSaveFile {
  std::string name;
  Bytes bytes;
};

inline std::vector<AcceptedSaveFile> worstAcceptedSaveFiles() {
  std::vector<AcceptedSaveFile> files;
  const std::size_t shareOfTheTexts = kMaxSaveDecodedTextBytes / kQuestionCount;
  // The longest text the record may hold, and members the game ignores that fill the file up to
  // its size limit.
  {
    std::vector<MemberDecl> members = saveMembers();
    const std::size_t fillers = kMaxSaveFileBytes / kMaxSaveTextBytes - 1;
    for (std::size_t k = 0; k < fillers; ++k) members.push_back({"Relleno" + std::to_string(k), 1, 0});
    Bytes out = header();
    putBytes(out, library());
    putBytes(out, classRecord(members));
    putI32(out, 7);
    putI32(out, 3);
    putBytes(out, stringObject(3, std::string(kMaxSaveDecodedTextBytes, 'x')));
    putBytes(out, nulls(kQuestionCount - 1));
    putBytes(out, Bytes(kAchievementCount, 1));
    for (std::size_t k = 0; k < fillers; ++k) {
      const std::size_t room = (kMaxSaveFileBytes - out.size()) / (fillers - k) - 16;
      putBytes(out, stringObject(static_cast<std::int32_t>(4 + k), std::string(room, 'r')));
    }
    putU8(out, 11);
    files.push_back({"largest file: the longest text and ignored members", out});
  }
  // One text and a reference to it for every other question: the record holds a copy per
  // question, as much text as it may.
  {
    Bytes states = stringObject(3, std::string(shareOfTheTexts, 'c'));
    for (int n = 2; n <= kQuestionCount; ++n) putBytes(states, reference(3));
    files.push_back({"one text copied into every question", standardStream(states)});
  }
  // A distinct text per question, all of one length, that differ only in their last bytes: the writer must tell
  // them apart.
  {
    Bytes states;
    for (int n = 1; n <= kQuestionCount; ++n) {
      std::string text(shareOfTheTexts, 'd');
      text.replace(shareOfTheTexts - 3, 3, std::to_string(100 + n));
      putBytes(states, stringObject(2 + n, text));
    }
    files.push_back({"a distinct text per question", standardStream(states)});
  }
  return files;
}

}  // namespace estrellas::test

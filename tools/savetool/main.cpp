// savetool: inspects, writes and checks save files with the game's own reader and writer.
//   savetool dump FILE            the saved values as one JSON object
//   savetool write IN.json OUT    a save file from such an object (written atomically)
//   savetool check FILE           "ok", or the problem
//   savetool export DATADIR OUT   the data directory's progress as the game saves it
//   savetool import FILE DATADIR  a save file as the data directory's progress (the old one kept aside)
// Exit status: 0 done, 1 a file could not be read, decoded or written, 2 wrong usage.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "persistence/nrbf_reader.h"
#include "persistence/nrbf_writer.h"
#include "persistence/record_json.h"
#include "persistence/save_exchange.h"
#include "engine/directory_lock.h"
#include "engine/file_system.h"

namespace {

using estrellas::ProgressRecord;

// A record's JSON is one flat object of kSaveMemberCount members; its texts take at most
// kMaxSaveDecodedTextBytes, six times that when every character is written as \uXXXX.
constexpr std::size_t kMaxJsonBytes = std::size_t{2} << 20;
constexpr int kBadFile = 1;
constexpr int kUsage = 2;

int usage() {
  std::fputs(
      "usage: savetool dump FILE | savetool write IN.json OUT.dat | savetool check FILE\n"
      "       savetool export DATADIR OUT.dat | savetool import FILE.dat DATADIR\n",
      stderr);
  return kUsage;
}

int problem(const std::string& path, const std::string& what) {
  std::fprintf(stderr, "savetool: %s: %s\n", path.c_str(), what.c_str());
  return kBadFile;
}

// Reads and decodes a save file, as the game does.
estrellas::DecodeResult load(const std::string& path) {
  estrellas::PosixFileSystem files;
  return estrellas::readOfferedSave(files, path);
}

// What the reader ignored or defaulted in a file it took, as the game logs it.
void warn(const std::string& path, const std::vector<std::string>& warnings) {
  for (const std::string& warning : warnings)
    std::fprintf(stderr, "savetool: %s: warning: %s\n", path.c_str(), warning.c_str());
}

// The data directory's lock, as the game takes it: never while a game is running there.
using Lock = std::unique_ptr<estrellas::DirectoryLock>;
estrellas::Result<Lock> lockDataDirectory(const std::string& directory) {
  auto lock = estrellas::DirectoryLock::take(directory);
  if (!lock.ok()) {
    return estrellas::Problem{lock.problem().message +
                              (lock.problem().heldByAnotherProcess ? "; close the game first" : "")};
  }
  return std::move(lock.value());
}

// A file savetool writes replaces only a regular file, or is new: the rename that puts it in
// place would replace a link, a device or a pipe itself (/dev/stdout or /dev/null, run as root).
// Empty when out may be written, else what is there.
std::string notARegularFile(const std::string& out) {
  struct stat st {};
  if (::lstat(out.c_str(), &st) != 0) return errno == ENOENT ? "" : std::string("cannot inspect it: ") + std::strerror(errno);
  if (S_ISREG(st.st_mode)) return "";
  const char* kind = S_ISLNK(st.st_mode)    ? "a symbolic link"
                     : S_ISDIR(st.st_mode)  ? "a directory"
                     : S_ISCHR(st.st_mode)  ? "a character device"
                     : S_ISBLK(st.st_mode)  ? "a block device"
                     : S_ISFIFO(st.st_mode) ? "a named pipe (FIFO)"
                     : S_ISSOCK(st.st_mode) ? "a socket"
                                            : "not a regular file";
  return std::string("it is ") + kind + ", and savetool writes only over a regular file or a new name";
}

// Writes bytes atomically to out, as long as out is a regular file or nothing (looked at again
// just before the rename).
void writeDestination(estrellas::FileSystem& fs, const std::string& out, const std::vector<std::uint8_t>& bytes) {
  if (const std::string what = notARegularFile(out); !what.empty()) throw estrellas::FileError(what, EEXIST);
  fs.writeAtomically(out, bytes, [&out] {
    if (const std::string what = notARegularFile(out); !what.empty()) throw estrellas::FileError(what, EEXIST);
  });
}

bool isInt32(const nlohmann::json& value) {
  if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max();
  if (!value.is_number_integer()) return false;
  const auto n = value.get<std::int64_t>();
  return n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max();
}

const std::set<std::string>& memberNames() {
  static const std::set<std::string> names = [] {
    std::set<std::string> all;
    for (int i = 0; i < estrellas::kSaveMemberCount; ++i) all.insert(estrellas::saveMemberName(i));
    return all;
  }();
  return names;
}

// The record a JSON object describes: exactly the kSaveMemberCount members, each of its own type.
estrellas::Result<ProgressRecord> fromJson(const nlohmann::json& json) {
  using estrellas::Problem;
  if (!json.is_object()) return Problem{"expected a JSON object of the " + std::to_string(estrellas::kSaveMemberCount) + " save members"};
  const std::set<std::string>& names = memberNames();
  for (const auto& item : json.items()) {
    if (names.count(item.key()) == 0) return Problem{"unknown member '" + item.key() + "'"};
  }

  ProgressRecord record;
  for (int i = 0; i < estrellas::kSaveMemberCount; ++i) {
    const std::string name = estrellas::saveMemberName(i);
    const auto it = json.find(name);
    if (it == json.end()) return Problem{"missing member '" + name + "'"};
    const nlohmann::json& value = *it;
    if (i < 2) {
      if (!isInt32(value)) return Problem{"member '" + name + "' must be a 32-bit integer"};
      (i == 0 ? record.EstrellasGanadas : record.EstrellasPerdidas) = value.get<std::int32_t>();
    } else if (i < 2 + estrellas::kQuestionCount) {
      if (value.is_string()) {
        record.states[static_cast<std::size_t>(i - 2)] = value.get<std::string>();
      } else if (!value.is_null()) {
        return Problem{"member '" + name + "' must be a string or null"};
      }
    } else {
      if (!value.is_boolean()) return Problem{"member '" + name + "' must be true or false"};
      record.achievements[static_cast<std::size_t>(i - 2 - estrellas::kQuestionCount)] = value.get<bool>();
    }
  }
  return record;
}

// Refuses an array or object inside the record's object before anything is parsed, so that
// deeply nested input costs one pass over its bytes and no memory.
estrellas::Result<void> checkFlat(const std::vector<std::uint8_t>& text) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = static_cast<char>(text[i]);
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > 1) {
        return estrellas::Problem{"an array or object inside the record at byte " + std::to_string(i) +
                                  "; a save record is one flat JSON object of numbers, strings, booleans and nulls"};
      }
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return {};
}

// Parses the JSON text of a record. A member given twice is refused: a plain parse would keep
// only its last value without a word. An unknown member stops the parse at once (the parser
// offers no other way out of its callback than an exception, caught here).
estrellas::Result<nlohmann::json> parseRecordJson(const std::vector<std::uint8_t>& text) {
  if (const estrellas::Result<void> flat = checkFlat(text); !flat.ok()) return flat.problem();
  struct UnknownMember {
    std::string key;
  };
  std::set<std::string> seen;
  std::string twice;
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(
        text.begin(), text.end(), [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
          if (event == nlohmann::json::parse_event_t::key && depth == 1) {
            const std::string& key = parsed.get_ref<const std::string&>();
            if (memberNames().count(key) == 0) throw UnknownMember{key};
            if (twice.empty() && !seen.insert(key).second) twice = key;
          }
          return true;
        });
  } catch (const UnknownMember& unknown) {
    return estrellas::Problem{"unknown member '" + unknown.key + "'"};
  } catch (const nlohmann::json::exception& e) {
    return estrellas::Problem{e.what()};
  }
  if (!twice.empty()) return estrellas::Problem{"member '" + twice + "' is given twice"};
  return json;
}

int dump(const std::string& path) {
  const estrellas::DecodeResult loaded = load(path);
  if (!loaded.ok()) return problem(path, loaded.problem().message);
  const std::string text = estrellas::recordJson(loaded.value().record) + "\n";
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}

int check(const std::string& path) {
  const estrellas::DecodeResult loaded = load(path);
  if (!loaded.ok()) return problem(path, loaded.problem().message);
  std::puts("ok");
  return 0;
}

int write(const std::string& in, const std::string& out) {
  estrellas::PosixFileSystem fs;
  std::vector<std::uint8_t> text;
  try {
    text = fs.readFile(in, kMaxJsonBytes);
  } catch (const std::exception& e) {  // missing, unreadable or too large
    return problem(in, e.what());
  }
  const estrellas::Result<nlohmann::json> json = parseRecordJson(text);
  if (!json.ok()) return problem(in, json.problem().message);
  const estrellas::Result<ProgressRecord> parsed = fromJson(json.value());
  if (!parsed.ok()) return problem(in, parsed.problem().message);
  const ProgressRecord& record = parsed.value();
  if (const std::string what = notARegularFile(out); !what.empty()) return problem(out, what);
  // Never into the data directory of a game that is running: the folder is locked as the game
  // locks it, and a folder that cannot be locked is not written into.
  const auto lock = lockDataDirectory(estrellas::parentDirectory(out));
  if (!lock.ok()) return problem(out, lock.problem().message);
  try {
    const std::vector<std::uint8_t> bytes = estrellas::encodeSaveRecord(record);
    // Never a file the game would refuse to load.
    if (bytes.size() > estrellas::kMaxSaveFileBytes) {
      return problem(out, "the record needs " + std::to_string(bytes.size()) + " bytes, more than the " +
                              std::to_string(estrellas::kMaxSaveFileBytes) + " a save file may hold");
    }
    writeDestination(fs, out, bytes);
  } catch (const std::exception& e) {
    return problem(out, e.what());
  }
  return 0;
}

// Writes the progress of a data directory's save file to out, as the game would save it now.
int exportSave(const std::string& dataDir, const std::string& out) {
  struct stat info {};
  if (::stat(dataDir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return problem(dataDir, "no such data directory");
  const auto lock = lockDataDirectory(dataDir);
  if (!lock.ok()) return problem(dataDir, lock.problem().message);
  const std::string save = dataDir + "/datos.dat";
  estrellas::PosixFileSystem fs;
  try {
    if (!fs.exists(save)) return problem(save, "no saved progress here (the game writes it at its first save)");
  } catch (const estrellas::FileError& e) {
    return problem(save, e.what());
  }
  const estrellas::DecodeResult loaded = load(save);
  if (!loaded.ok()) return problem(save, loaded.problem().message);
  warn(save, loaded.value().warnings);
  const auto bytes = estrellas::saveFileBytes(loaded.value().record);
  if (!bytes.ok()) return problem(save, bytes.problem().message);
  try {
    writeDestination(fs, out, bytes.value());
  } catch (const estrellas::FileError& e) {
    return problem(out, e.what());
  }
  return 0;
}

// Makes a save file the progress of a data directory: read and checked as the game loads a
// file, then saved as the game saves, the file in place kept under another name first.
int importSave(const std::string& file, const std::string& dataDir) {
  const estrellas::DecodeResult loaded = load(file);
  if (!loaded.ok()) return problem(file, loaded.problem().message + "; nothing was changed");
  warn(file, loaded.value().warnings);
  const auto lock = lockDataDirectory(dataDir);
  if (!lock.ok()) return problem(dataDir, lock.problem().message + "; nothing was changed");
  const std::string save = dataDir + "/datos.dat";
  estrellas::PosixFileSystem fs;
  try {
    const std::string kept = estrellas::replaceSaveKeepingOld(fs, save, loaded.value().record,
                                                              estrellas::kBeforeImportLabel, std::time(nullptr));
    if (!kept.empty()) std::printf("the previous progress was kept as %s\n", kept.c_str());
  } catch (const estrellas::FileError& e) {
    return problem(save, std::string(e.what()) + "; nothing was changed");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "dump") return dump(args[1]);
  if (args.size() == 2 && args[0] == "check") return check(args[1]);
  if (args.size() == 3 && args[0] == "write") return write(args[1], args[2]);
  if (args.size() == 3 && args[0] == "export") return exportSave(args[1], args[2]);
  if (args.size() == 3 && args[0] == "import") return importSave(args[1], args[2]);
  return usage();
}

// The headless driver's one list of commands: the session runs each, `help` prints it, and the
// README's table of commands is the same list.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frontends/headless/commands.h"
#include "frontends/headless/session.h"
#include "tests/support/test_world.h"

namespace estrellas::headless {
namespace {

// The rows of the README's table of headless commands, as written.
std::vector<std::string> readmeRows() {
  std::ifstream in(std::string(ESTRELLAS_SOURCE_DIR) + "/README.md");
  std::vector<std::string> rows;
  std::string line;
  bool inTable = false;
  while (std::getline(in, line)) {
    if (line == "| command | meaning |") {
      inTable = true;
      std::getline(in, line);  // the |---|---| line
      continue;
    }
    if (!inTable) continue;
    if (line.rfind("|", 0) != 0) break;
    rows.push_back(line);
  }
  return rows;
}

TEST(HeadlessCommands, TheReadmeTableIsTheDriversList) {
  std::vector<std::string> expected;
  std::string table;
  for (const Command& c : kCommands) {
    expected.push_back(markdownRow(c));
    table += expected.back() + "\n";
  }
  EXPECT_EQ(readmeRows(), expected) << "README.md's table of headless commands should read:\n" << table;
}

TEST(HeadlessCommands, HelpListsEveryCommandOnceWithoutMarkdown) {
  std::istringstream help(helpText());
  std::string line;
  std::size_t i = 0;
  while (std::getline(help, line)) {
    ASSERT_LT(i, kCommands.size()) << line;
    EXPECT_EQ(line.rfind(std::string(kCommands[i].name) + " ", 0), 0u) << line;
    EXPECT_EQ(line.find('`'), std::string::npos) << line;
    ++i;
  }
  EXPECT_EQ(i, kCommands.size());
  EXPECT_NE(helpText().find("answer N co|in"), std::string::npos);
}

TEST(HeadlessCommands, NamesAreUnique) {
  for (const Command& c : kCommands) EXPECT_EQ(findCommand(c.name), &c) << c.name;
  EXPECT_EQ(findCommand("jump"), nullptr);
}

// Each command of the list is one the session runs (given no arguments it may fail, but not as
// a command it does not know); one it does not know fails naming the list.
TEST(HeadlessCommands, TheSessionRunsEveryCommandOfTheList) {
  estrellas::testing::TempDir temp;
  AppOptions options;
  options.headless = true;
  options.dataDirectory = temp.path() + "/data";
  Session session(options);
  for (const Command& c : kCommands) {
    if (c.name == "expect-error") continue;  // the driver's own
    try {
      session.run(ScriptLine{1, std::string(c.name), std::string(c.name), ""});
    } catch (const CommandFailed& e) {
      const std::string why = e.what();
      EXPECT_EQ(why.find("unknown command"), std::string::npos) << c.name << ": " << why;
      EXPECT_EQ(why.find("is not run here"), std::string::npos) << c.name << ": " << why;
    }
  }
  try {
    session.run(ScriptLine{1, "jump 3", "jump", "3"});
    ADD_FAILURE() << "jump ran";
  } catch (const CommandFailed& e) {
    EXPECT_NE(std::string(e.what()).find("unknown command 'jump' (commands: tap, press, back"), std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace estrellas::headless

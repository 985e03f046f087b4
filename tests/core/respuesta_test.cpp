// Answer recording: counters, labels, marks, locked screens, states and the save after each answer.
#include <gtest/gtest.h>

#include <climits>

#include "tests/core/quiz_scene.h"

namespace estrellas::testing {
namespace {

class Respuesta : public QuizFixture {};

TEST_F(Respuesta, CorrectAnswerOnAFreshRecordIsShownStoredAndSaved) {
  load();
  EXPECT_TRUE(run("Respuesta", "37co").empty());
  EXPECT_EQ(record().EstrellasGanadas, 1);
  EXPECT_EQ(text("EstrellasGanadasText"), "1");
  EXPECT_TRUE(active(correctMark(37)));
  EXPECT_TRUE(active(lockedCorrect(37)));
  EXPECT_EQ(record().state(37), QuestionState("co"));
  EXPECT_EQ(record().EstrellasPerdidas, 0);
  EXPECT_EQ(text("EstrellasPerdidasText"), kSceneLabelText);
  EXPECT_EQ(activeQuestionElements(), 2);
  ProgressRecord expected = emptyProgress();
  expected.EstrellasGanadas = 1;
  expected.states[36] = "co";
  EXPECT_EQ(savedRecord(), expected);
}

TEST_F(Respuesta, WrongAnswerToTheLastQuestionIsHandledLikeAnyOther) {
  load();
  EXPECT_TRUE(run("Respuesta", std::to_string(kQuestionCount) + "in").empty());
  EXPECT_EQ(record().EstrellasPerdidas, 1);
  EXPECT_EQ(text("EstrellasPerdidasText"), "1");
  EXPECT_TRUE(active(wrongMark(kQuestionCount)));
  EXPECT_TRUE(active(lockedWrong(kQuestionCount)));
  EXPECT_EQ(record().state(kQuestionCount), QuestionState("in"));
  EXPECT_EQ(text("EstrellasGanadasText"), kSceneLabelText);
  EXPECT_EQ(activeQuestionElements(), 2);
  EXPECT_EQ(savedRecord(), record());
}

TEST_F(Respuesta, WrongAfterCorrectShowsBothOutcomesAndKeepsTheEarlierStar) {
  load();
  run("Respuesta", "37co");
  run("Respuesta", "37in");
  EXPECT_EQ(record().EstrellasGanadas, 1);
  EXPECT_EQ(record().EstrellasPerdidas, 1);
  EXPECT_EQ(record().state(37), QuestionState("in"));
  for (const std::string& name : {correctMark(37), lockedCorrect(37), wrongMark(37), lockedWrong(37)})
    EXPECT_TRUE(active(name)) << name;
  EXPECT_EQ(savedRecord(), record());
}

// Counters count every recorded answer, have no upper bound and wrap instead of overflowing.
TEST_F(Respuesta, CountersAddOnePerAnswer) {
  struct Row {
    std::int32_t won, lost;
    std::vector<const char*> tokens;
    std::int32_t expectedWon, expectedLost;
  };
  const Row rows[] = {
      {0, 0, {"5co", "5co"}, 2, 0},
      {kStarsToCompleteGame, 0, {"1co"}, kStarsToCompleteGame + 1, 0},
      {INT32_MAX, 0, {"1co"}, INT32_MIN, 0},
      {7, INT32_MAX, {"2in", "3in"}, 7, INT32_MIN + 1},
  };
  load();
  for (const Row& row : rows) {
    record().EstrellasGanadas = row.won;
    record().EstrellasPerdidas = row.lost;
    for (const char* token : row.tokens) run("Respuesta", token);
    EXPECT_EQ(record().EstrellasGanadas, row.expectedWon);
    EXPECT_EQ(record().EstrellasPerdidas, row.expectedLost);
    EXPECT_EQ(savedRecord().EstrellasGanadas, row.expectedWon);
    EXPECT_EQ(savedRecord().EstrellasPerdidas, row.expectedLost);
  }
}

TEST_F(Respuesta, AnythingButAValidTokenChangesNothingAndSavesNothing) {
  // One past the last question is no answer.
  const std::string pastTheLast = std::to_string(kQuestionCount + 1);
  const Argument tokens[] = {std::string("037co"), std::string("37CO"), std::string("37Co"), std::string("37 co"),
                             std::string(" 37co"), std::string("37co "), std::string("0co"),  pastTheLast + "co",
                             pastTheLast + "in",   std::string("37"),    std::string("co"),   std::string("in"),
                             std::string(""),      std::nullopt};
  load();
  // A save file from earlier play must stay byte for byte as it is.
  run("Respuesta", "1co");
  const ProgressRecord before = record();
  const std::vector<std::uint8_t> bytes = saveFileBytes();
  for (const Argument& token : tokens) {
    EXPECT_TRUE(run("Respuesta", token).empty());
    EXPECT_EQ(record(), before) << (token ? *token : "<no value>");
    EXPECT_EQ(text("EstrellasGanadasText"), "1");
    EXPECT_EQ(text("EstrellasPerdidasText"), kSceneLabelText);
    EXPECT_EQ(activeQuestionElements(), 2);
    EXPECT_EQ(saveFileBytes(), bytes);
  }
}

TEST_F(Respuesta, InvalidTokenOnAFreshRecordCreatesNoFile) {
  load();
  run("Respuesta", std::to_string(kQuestionCount + 1) + "co");
  EXPECT_FALSE(saveFileExists());
}

}  // namespace
}  // namespace estrellas::testing

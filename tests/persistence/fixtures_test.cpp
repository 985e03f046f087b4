// Save files written by an independent implementation of the format, with their values as JSON.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "persistence/nrbf_reader.h"
#include "persistence/nrbf_writer.h"

namespace estrellas {
namespace {

std::vector<std::uint8_t> readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The JSON holds the 136 members in record order.
ProgressRecord recordFromJson(const nlohmann::ordered_json& json) {
  ProgressRecord r;
  EXPECT_EQ(json.size(), static_cast<std::size_t>(kSaveMemberCount));
  int i = 0;
  for (const auto& [key, value] : json.items()) {
    EXPECT_EQ(key, saveMemberName(i));
    if (i < 2) {
      (i == 0 ? r.EstrellasGanadas : r.EstrellasPerdidas) = value.get<std::int32_t>();
    } else if (i < 2 + kQuestionCount) {
      if (!value.is_null()) r.states[static_cast<std::size_t>(i - 2)] = value.get<std::string>();
    } else {
      r.achievements[static_cast<std::size_t>(i - 2 - kQuestionCount)] = value.get<bool>();
    }
    ++i;
  }
  return r;
}

class SaveFixture : public ::testing::TestWithParam<const char*> {};

TEST_P(SaveFixture, DecodesToItsJsonValuesAndRoundTrips) {
  const std::string base = std::string(ESTRELLAS_SOURCE_DIR "/tests/persistence/fixtures/") + GetParam();
  const std::vector<std::uint8_t> dat = readAll(base + ".dat");
  const std::vector<std::uint8_t> json = readAll(base + ".json");
  ASSERT_FALSE(dat.empty());
  ASSERT_FALSE(json.empty());
  const ProgressRecord expected = recordFromJson(nlohmann::ordered_json::parse(json.begin(), json.end()));

  const DecodeResult decoded = decodeSaveRecord(dat);
  ASSERT_TRUE(decoded.ok()) << decoded.problem().message << " at byte " << decoded.problem().offset;
  EXPECT_TRUE(decoded.value().record == expected);

  const DecodeResult again = decodeSaveRecord(encodeSaveRecord(expected));
  ASSERT_TRUE(again.ok()) << again.problem().message;
  EXPECT_TRUE(again.value().record == expected);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, SaveFixture, ::testing::Values("mixed", "null_runs", "shared_and_distinct"));

}  // namespace
}  // namespace estrellas

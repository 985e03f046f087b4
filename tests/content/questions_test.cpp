#include "content/questions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string_view>

namespace estrellas {
namespace {

constexpr char32_t kNbsp = U'\u00A0';

std::u32string decode(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const std::size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? byte : byte & (0x3F >> (length - 1));
    for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
      c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.push_back(c);
    i += length;
  }
  return out;
}

std::string encode(std::u32string_view text) {
  std::string out;
  for (const char32_t c : text) {
    if (c == kNbsp) {
      out += "[nbsp]";
    } else if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool isUpper(char32_t c) { return (c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7); }
bool isLetter(char32_t c) { return isUpper(c) || (c >= U'a' && c <= U'z') || (c >= 0xDF && c <= 0xFF && c != 0xF7); }
bool isSpace(char32_t c) { return c == U' ' || c == kNbsp; }

// Slips of Spanish typography a program can see in one text: a plain space where a line must
// not break (a number and its unit, the groups of a long number, «a. C.», an initial and the
// names around it), doubled or misplaced spaces, straight quotes, and a question or an
// exclamation that is closed but never opened.
std::vector<std::string> typographySlips(std::string_view text) {
  static const std::u32string_view units[] = {U"km/h", U"km²", U"km", U"m²", U"m³", U"cm", U"mm", U"m",
                                              U"kg",   U"mg",  U"g",  U"ml", U"l",  U"°C", U"°F", U"%",
                                              U"min",  U"h",   U"s",  U"kHz", U"Hz", U"kW", U"W",  U"V"};
  const std::u32string s = decode(text);
  const std::size_t n = s.size();
  const auto at = [&](std::size_t i) { return i < n ? s[i] : U'\0'; };
  const auto around = [&](std::size_t from, std::size_t to) {
    return "«" + encode(std::u32string_view(s).substr(from, to - from)) + "»";
  };
  std::vector<std::string> slips;

  for (std::size_t i = 0; i < n; ++i) {
    if (!isDigit(s[i]) || isDigit(at(i + 1))) continue;
    std::size_t start = i;
    while (start > 0 && isDigit(s[start - 1])) --start;
    const bool gap = at(i + 1) == U' ';
    const std::size_t unit = gap ? i + 2 : i + 1;
    for (const std::u32string_view u : units) {
      if (s.compare(unit, u.size(), u) != 0 || isLetter(at(unit + u.size()))) continue;
      if (gap)
        slips.push_back("plain space between a number and its unit in " + around(start, unit + u.size()));
      else if (u == U"%" || u == U"°C" || u == U"°F")
        slips.push_back("no space between a number and its unit in " + around(start, unit + u.size()));
      break;
    }
    if (gap && i + 1 - start <= 3 && isDigit(at(i + 2)) && isDigit(at(i + 3)) && isDigit(at(i + 4)) &&
        !isDigit(at(i + 5)))
      slips.push_back("plain space inside the number " + around(start, i + 5));
    if (gap && (at(i + 2) == U'a' || at(i + 2) == U'd') && at(i + 3) == U'.' && isSpace(at(i + 4)) &&
        at(i + 5) == U'C' && at(i + 6) == U'.')
      slips.push_back("plain space between a year and its era in " + around(start, i + 7));
  }
  for (std::size_t i = 0; i + 4 < n; ++i)
    if ((s[i] == U'a' || s[i] == U'd') && s[i + 1] == U'.' && s[i + 2] == U' ' && s[i + 3] == U'C' &&
        s[i + 4] == U'.' && (i == 0 || !isLetter(s[i - 1])))
      slips.push_back("plain space inside " + around(i, i + 5));

  // An initial is a capital and a full stop between names: «Carlos J. Finlay», «J. R. R. Tolkien».
  // A Roman numeral after a name ends a sentence as often as it is an initial («Felipe V. Su
  // hijo»), so I, V, X, L, C, D and M tied to the name before them count as numerals.
  const auto isInitial = [&](std::size_t i) {
    return isUpper(s[i]) && at(i + 1) == U'.' && (i == 0 || isSpace(s[i - 1])) && !isLetter(at(i + 2));
  };
  for (std::size_t i = 0; i < n; ++i) {
    if (!isInitial(i) || !isSpace(at(i + 2)) || !isUpper(at(i + 3))) continue;
    bool afterName = i == 0;
    if (i >= 2) {
      std::size_t word = i - 1;
      while (word > 0 && (isLetter(s[word - 1]) || s[word - 1] == U'-')) --word;
      if (s[i - 2] == U'.' && i >= 3 && isInitial(i - 3))
        afterName = true;
      else if (word < i - 1 && isUpper(s[word]))
        afterName = true;
    }
    const bool numeral = std::u32string_view(U"IVXLCDM").find(s[i]) != std::u32string_view::npos && i > 0 &&
                         s[i - 1] == kNbsp && at(i + 2) == U' ';
    if (!afterName || numeral) continue;
    if (at(i + 2) == U' ') {
      std::size_t to = i + 3;
      while (to < n && isLetter(s[to])) ++to;
      if (at(to) == U'.') ++to;
      slips.push_back("plain space next to an initial in " + around(i, to));
    }
    if (i >= 2 && s[i - 1] == U' ' && isLetter(s[i - 2])) {
      std::size_t from = i - 2;
      while (from > 0 && isLetter(s[from - 1])) --from;
      slips.push_back("plain space next to an initial in " + around(from, i + 2));
    }
  }

  // A name of several capitalized words is joined by non-breaking spaces («América Latina»,
  // «El Pacífico», «Felipe IV»); a capitalized word opening a sentence before a name is not
  // part of it when it is a preposition or a conjunction («En Madrid»).
  static const std::u32string_view openers[] = {U"A",    U"Al",   U"Ante", U"Como", U"Con", U"Cuando", U"De",
                                                U"Del",  U"Desde", U"En",  U"Entre", U"Hasta", U"Para",
                                                U"Por",  U"Según", U"Si",  U"Sin",  U"Tras", U"Y"};
  for (std::size_t i = 0; i < n; ++i) {
    if (!isUpper(s[i]) || (i > 0 && (isLetter(s[i - 1]) || s[i - 1] == U'.'))) continue;
    std::size_t end = i;
    while (end < n && isLetter(s[end])) ++end;
    if (at(end) != U' ' || !isUpper(at(end + 1))) continue;
    std::size_t before = i;
    while (before > 0 && isSpace(s[before - 1])) --before;
    const bool opensSentence =
        before == 0 || std::u32string_view(U".;:¿¡«(").find(s[before - 1]) != std::u32string_view::npos;
    const std::u32string_view word = std::u32string_view(s).substr(i, end - i);
    if (opensSentence && std::find(std::begin(openers), std::end(openers), word) != std::end(openers)) continue;
    std::size_t to = end + 1;
    while (to < n && isLetter(s[to])) ++to;
    if (to == end + 2 && at(to) == U'.') continue;  // an initial, checked above
    slips.push_back("a name split by a plain space in " + around(i, to));
  }

  if (n > 0 && (isSpace(s.front()) || isSpace(s.back()))) slips.push_back("a space at the start or the end");
  for (std::size_t i = 0; i + 1 < n; ++i) {
    if (isSpace(s[i]) && isSpace(s[i + 1])) slips.push_back("two spaces in a row at " + around(i, i + 2));
    if (isSpace(s[i]) && std::u32string_view(U",.;:?!»)").find(s[i + 1]) != std::u32string_view::npos)
      slips.push_back("a space before a closing mark in " + around(i > 0 ? i - 1 : 0, i + 2));
    if (std::u32string_view(U"«¿¡(").find(s[i]) != std::u32string_view::npos && isSpace(s[i + 1]))
      slips.push_back("a space after an opening mark in " + around(i, i + 2));
  }
  const auto count = [&](char32_t c) { return std::count(s.begin(), s.end(), c); };
  if (count(U'"') > 0) slips.push_back("straight double quotes; Spanish quotes are «»");
  if (count(U'?') != count(U'¿'))
    slips.push_back("a question mark without its opening ¿, or the other way round");
  if (count(U'!') != count(U'¡'))
    slips.push_back("an exclamation mark without its opening ¡, or the other way round");
  if (count(U'«') != count(U'»')) slips.push_back("a «» quote opened and not closed, or the other way round");
  return slips;
}

TEST(GameQuestions, AreFitForTheGame) {
  const std::vector<Question>& questions = gameQuestions();
  ASSERT_EQ(questions.size(), 125u);
  const std::vector<std::string> problems = questionProblems(questions);
  for (const std::string& p : problems) ADD_FAILURE() << p;

  // The right answer is not always in the same place, in the whole list nor within a tier.
  std::array<int, 4> positions{};
  for (std::size_t tier = 0; tier < 5; ++tier) {
    std::set<int> inTier;
    for (std::size_t i = tier * 25; i < tier * 25 + 25; ++i) {
      inTier.insert(questions[i].correcta);
      ++positions[static_cast<std::size_t>(questions[i].correcta)];
    }
    EXPECT_EQ(inTier.size(), 4u) << "tier " << tier + 1;
  }
  for (int count : positions) EXPECT_GE(count, 20);
}

TEST(GameQuestions, FollowSpanishTypography) {
  const std::vector<Question>& questions = gameQuestions();
  for (std::size_t i = 0; i < questions.size(); ++i) {
    const Question& q = questions[i];
    const std::string where = "question " + std::to_string(i + 1);
    const auto check = [&](const char* what, const std::string& text) {
      for (const std::string& slip : typographySlips(text)) ADD_FAILURE() << where << ", " << what << ": " << slip;
    };
    check("the question", q.pregunta);
    check("the explanation", q.explicacion);
    for (const std::string& option : q.opciones) check("a choice", option);
    EXPECT_EQ(q.pregunta.back(), '?') << where << ": a question ends with its question mark";
    EXPECT_EQ(q.explicacion.back(), '.') << where << ": an explanation ends with a full stop";
  }
}

TEST(TypographySlips, FindWhatALineBreakOrAKeyboardSpoils) {
  const std::string nb = "\u00A0";
  const struct {
    std::string text;
    const char* slip;  // nullptr: nothing to find
  } cases[] = {
      {"alcanza unos 100 km/h.", "plain space between a number and its unit in «100 km/h»"},
      {"alcanza unos 100" + nb + "km/h.", nullptr},
      {"mide unos 3 mm;", "plain space between a number and its unit in «3 mm»"},
      {"80 °C", "plain space between a number and its unit in «80 °C»"},
      {"80" + nb + "°C", nullptr},
      {"el 1 % del aire", "plain space between a number and its unit in «1 %»"},
      {"el 1% del aire", "no space between a number and its unit in «1%»"},
      {"inclinado 98°.", nullptr},
      {"de 1954 a 1957, en 1905 y 1915", nullptr},
      {"por 350 000 ducados", "plain space inside the number «350 000»"},
      {"por 350" + nb + "000 ducados", nullptr},
      {"en el 27 a." + nb + "C.", "plain space between a year and its era in «27 a.[nbsp]C.»"},
      {"en el 27" + nb + "a. C.", "plain space inside «a. C.»"},
      {"en el 27" + nb + "a." + nb + "C.", nullptr},
      {"Bartolomé" + nb + "E. Murillo", "plain space next to an initial in «E. Murillo»"},
      {"Bartolomé E." + nb + "Murillo", "plain space next to an initial in «Bartolomé E.»"},
      {"Bartolomé" + nb + "E." + nb + "Murillo", nullptr},
      {"J." + nb + "R. R." + nb + "Tolkien", "plain space next to an initial in «R. R.»"},
      {"J. Smith lo escribió.", "plain space next to an initial in «J. Smith»"},
      {"la vitamina C. Después", nullptr},
      {"reinó Felipe" + nb + "V. Su hijo", nullptr},
      {"el cubano Carlos J." + nb + "Finlay", "plain space next to an initial in «Carlos J.»"},
      {"la primera de América Latina", "a name split by a plain space in «América Latina»"},
      {"El Amazonas nace en el Perú.", "a name split by a plain space in «El Amazonas»"},
      {"reinó Felipe IV.", "a name split by a plain space in «Felipe IV»"},
      {"de América" + nb + "Latina. En Madrid, ¿Dónde? «A" + nb + "María»", nullptr},
      {"dos  espacios", "two spaces in a row at «  »"},
      {"antes , de", "a space before a closing mark in «s ,»"},
      {"« cita»", "a space after an opening mark in «« »"},
      {" al principio", "a space at the start or the end"},
      {"dijo \"no\"", "straight double quotes; Spanish quotes are «»"},
      {"Qué hora es?", "a question mark without its opening ¿, or the other way round"},
      {"En golf, ¿cómo se llama?", nullptr},
      {"Qué bien!", "an exclamation mark without its opening ¡, or the other way round"},
      {"«Azul... y más", "a «» quote opened and not closed, or the other way round"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> slips = typographySlips(c.text);
    if (c.slip == nullptr) {
      EXPECT_TRUE(slips.empty()) << c.text << ": " << (slips.empty() ? "" : slips.front());
    } else {
      EXPECT_EQ(slips, std::vector<std::string>{c.slip}) << c.text;
    }
  }
}

TEST(GameQuestions, QuestionTextsAreDistinct) {
  std::set<std::string> texts;
  for (const Question& q : gameQuestions()) EXPECT_TRUE(texts.insert(q.pregunta).second) << q.pregunta;
}

TEST(ParseQuestions, RejectsMalformedLists) {
  const struct {
    const char* json;
    const char* problem;
  } cases[] = {
      {"{}", "must be a JSON array"},
      {"[1]", "question 1 must be a JSON object"},
      {"[{\"opciones\":[\"a\",\"b\",\"c\",\"d\"],\"correcta\":0,\"explicacion\":\"e\"}]", "\"pregunta\""},
      {"[{\"pregunta\":\"p\",\"opciones\":[\"a\",\"b\",\"c\"],\"correcta\":0,\"explicacion\":\"e\"}]", "\"opciones\""},
      {"[{\"pregunta\":\"p\",\"opciones\":[\"a\",\"b\",\"c\",4],\"correcta\":0,\"explicacion\":\"e\"}]", "\"opciones\""},
      {"[{\"pregunta\":\"p\",\"opciones\":[\"a\",\"b\",\"c\",\"d\"],\"correcta\":4,\"explicacion\":\"e\"}]", "\"correcta\""},
      {"[{\"pregunta\":\"p\",\"opciones\":[\"a\",\"b\",\"c\",\"d\"],\"correcta\":\"1\",\"explicacion\":\"e\"}]",
       "\"correcta\""},
      {"[{\"pregunta\":\"p\",\"opciones\":[\"a\",\"b\",\"c\",\"d\"],\"correcta\":1}]", "\"explicacion\""},
      {"[{\"pregunta\":", "not valid JSON"},
  };
  for (const auto& c : cases) {
    const Result<std::vector<Question>> parsed = parseQuestions(c.json);
    ASSERT_FALSE(parsed.ok()) << "accepted " << c.json;
    EXPECT_NE(parsed.problem().message.find(c.problem), std::string::npos) << parsed.problem().message;
  }
}

TEST(QuestionProblems, FindsWhatTheLayoutCannotShow) {
  Question good{"¿Pregunta?", {"a", "b", "c", "d"}, 2, "Explicación."};
  std::vector<Question> list(125, good);
  EXPECT_TRUE(questionProblems(list).empty());

  list[3].opciones[1] = "a";                                   // repeated choice
  list[7].pregunta = std::string(111, 'x');                    // too long
  list[9].opciones[0] = std::string(16, 'x') + "ñññññññññññññññññ";  // 33 code points
  list[11].explicacion = "";
  list[12].opciones[2] = "\xC3";                               // invalid UTF-8
  const std::vector<std::string> problems = questionProblems(list);
  ASSERT_EQ(problems.size(), 5u);
  EXPECT_NE(problems[0].find("question 4: two choices"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("question 8: the question has 111"), std::string::npos) << problems[1];
  EXPECT_NE(problems[2].find("question 10: a choice has 33"), std::string::npos) << problems[2];
  EXPECT_NE(problems[3].find("question 12: the explanation is empty"), std::string::npos) << problems[3];
  EXPECT_NE(problems[4].find("question 13: a choice is not valid UTF-8"), std::string::npos) << problems[4];

  list.pop_back();
  EXPECT_NE(questionProblems(list)[0].find("there are 124 questions"), std::string::npos);
}

}  // namespace
}  // namespace estrellas

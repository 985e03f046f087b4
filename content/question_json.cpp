#include "content/questions.h"

#include <nlohmann/json.hpp>

namespace estrellas {

namespace {

std::string where(std::size_t index) { return "question " + std::to_string(index + 1); }

Result<std::string> requireText(const nlohmann::json& entry, const char* field, std::size_t index) {
  const auto it = entry.find(field);
  if (it == entry.end() || !it->is_string()) return Problem{where(index) + ": \"" + field + "\" must be a text"};
  return it->get<std::string>();
}

}  // namespace

Result<std::vector<Question>> parseQuestions(std::string_view text) {
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& e) {
    return Problem{std::string("the question list is not valid JSON: ") + e.what()};
  }
  if (!json.is_array()) return Problem{"the question list must be a JSON array"};

  std::vector<Question> questions;
  questions.reserve(json.size());
  for (std::size_t i = 0; i < json.size(); ++i) {
    const nlohmann::json& entry = json[i];
    if (!entry.is_object()) return Problem{where(i) + " must be a JSON object"};
    Question q;
    Result<std::string> pregunta = requireText(entry, "pregunta", i);
    if (!pregunta.ok()) return pregunta.problem();
    q.pregunta = std::move(pregunta.value());
    Result<std::string> explicacion = requireText(entry, "explicacion", i);
    if (!explicacion.ok()) return explicacion.problem();
    q.explicacion = std::move(explicacion.value());
    const Problem badOptions{where(i) + ": \"opciones\" must be an array of 4 texts"};
    const auto options = entry.find("opciones");
    if (options == entry.end() || !options->is_array() || options->size() != q.opciones.size()) return badOptions;
    for (std::size_t k = 0; k < q.opciones.size(); ++k) {
      if (!(*options)[k].is_string()) return badOptions;
      q.opciones[k] = (*options)[k].get<std::string>();
    }
    const auto right = entry.find("correcta");
    if (right == entry.end() || !right->is_number_integer() || right->get<long long>() < 0 || right->get<long long>() > 3)
      return Problem{where(i) + ": \"correcta\" must be a whole number from 0 to 3"};
    q.correcta = right->get<int>();
    questions.push_back(std::move(q));
  }
  return questions;
}

}  // namespace estrellas

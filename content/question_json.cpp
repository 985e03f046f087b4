#include "content/questions.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace estrellas {

namespace {

std::string where(std::size_t index) { return "question " + std::to_string(index + 1); }

std::string requireText(const nlohmann::json& entry, const char* field, std::size_t index) {
  const auto it = entry.find(field);
  if (it == entry.end() || !it->is_string())
    throw std::runtime_error(where(index) + ": \"" + field + "\" must be a text");
  return it->get<std::string>();
}

}  // namespace

std::vector<Question> parseQuestions(std::string_view text) {
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& e) {
    throw std::runtime_error(std::string("the question list is not valid JSON: ") + e.what());
  }
  if (!json.is_array()) throw std::runtime_error("the question list must be a JSON array");

  std::vector<Question> questions;
  questions.reserve(json.size());
  for (std::size_t i = 0; i < json.size(); ++i) {
    const nlohmann::json& entry = json[i];
    if (!entry.is_object()) throw std::runtime_error(where(i) + " must be a JSON object");
    Question q;
    q.pregunta = requireText(entry, "pregunta", i);
    q.explicacion = requireText(entry, "explicacion", i);
    const auto options = entry.find("opciones");
    if (options == entry.end() || !options->is_array() || options->size() != q.opciones.size())
      throw std::runtime_error(where(i) + ": \"opciones\" must be an array of 4 texts");
    for (std::size_t k = 0; k < q.opciones.size(); ++k) {
      if (!(*options)[k].is_string()) throw std::runtime_error(where(i) + ": \"opciones\" must be an array of 4 texts");
      q.opciones[k] = (*options)[k].get<std::string>();
    }
    const auto right = entry.find("correcta");
    if (right == entry.end() || !right->is_number_integer() || right->get<long long>() < 0 || right->get<long long>() > 3)
      throw std::runtime_error(where(i) + ": \"correcta\" must be a whole number from 0 to 3");
    q.correcta = right->get<int>();
    questions.push_back(std::move(q));
  }
  return questions;
}

}  // namespace estrellas

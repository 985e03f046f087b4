# cmake -DIN=preguntas.json -DOUT=table.cpp -P question_table.cmake
# Writes the questions of IN as C++ data (content/question_table.h). The list must have the shape
# parseQuestions() reads: an array of objects with "pregunta", "opciones" (4 texts), "correcta"
# (0 to 3) and "explicacion"; anything else stops the build with the entry and the field named.
file(READ "${IN}" json)
string(JSON count ERROR_VARIABLE problem LENGTH "${json}")
if(problem)
  message(FATAL_ERROR "${IN}: not a valid question list: ${problem}")
endif()
string(JSON type TYPE "${json}")
if(NOT type STREQUAL "ARRAY")
  message(FATAL_ERROR "${IN}: the question list must be a JSON array")
endif()
if(count EQUAL 0)
  message(FATAL_ERROR "${IN}: the question list is empty")
endif()

# A C++ string literal holding TEXT.
function(literal text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  string(REPLACE "\r" "\\r" text "${text}")
  string(REPLACE "\t" "\\t" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

function(text_field entry field number out)
  string(JSON type ERROR_VARIABLE missing TYPE "${entry}" ${field})
  if(missing OR NOT type STREQUAL "STRING")
    message(FATAL_ERROR "${IN}: question ${number}: \"${field}\" must be a text")
  endif()
  string(JSON value GET "${entry}" ${field})
  literal("${value}" value)
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

set(body "")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  math(EXPR number "${i} + 1")
  string(JSON entry GET "${json}" ${i})
  string(JSON type TYPE "${json}" ${i})
  if(NOT type STREQUAL "OBJECT")
    message(FATAL_ERROR "${IN}: question ${number} must be a JSON object")
  endif()
  text_field("${entry}" pregunta ${number} pregunta)
  text_field("${entry}" explicacion ${number} explicacion)
  string(JSON type ERROR_VARIABLE missing TYPE "${entry}" opciones)
  set(options_problem "${IN}: question ${number}: \"opciones\" must be an array of 4 texts")
  if(missing OR NOT type STREQUAL "ARRAY")
    message(FATAL_ERROR "${options_problem}")
  endif()
  string(JSON options GET "${entry}" opciones)
  string(JSON length LENGTH "${options}")
  if(NOT length EQUAL 4)
    message(FATAL_ERROR "${options_problem}")
  endif()
  set(choices "")
  foreach(k RANGE 3)
    string(JSON type TYPE "${options}" ${k})
    if(NOT type STREQUAL "STRING")
      message(FATAL_ERROR "${options_problem}")
    endif()
    string(JSON choice GET "${options}" ${k})
    literal("${choice}" choice)
    string(APPEND choices "${choice}, ")
  endforeach()
  string(JSON type ERROR_VARIABLE missing TYPE "${entry}" correcta)
  if(NOT missing)
    string(JSON right GET "${entry}" correcta)
  endif()
  if(missing OR NOT type STREQUAL "NUMBER" OR NOT right MATCHES "^[0-3]$")
    message(FATAL_ERROR "${IN}: question ${number}: \"correcta\" must be a whole number from 0 to 3")
  endif()
  string(APPEND body "    {${pregunta},\n     {${choices}},\n     ${right},\n     ${explicacion}},\n")
endforeach()

# The count is checked against the table of tiers when the game is compiled: a list of another
# size stops the build, never the game.
get_filename_component(list_name "${IN}" NAME)
if(count EQUAL 1)
  set(counted "1 question")
else()
  set(counted "${count} questions")
endif()
file(WRITE "${OUT}.tmp"
  "// Written by content/question_table.cmake from preguntas.json: do not edit.\n"
  "#include \"content/question_table.h\"\n"
  "#include \"model/tiers.h\"\n\n"
  "namespace estrellas {\n\n"
  "static_assert(${count} == kQuestionCount, \"${list_name} has ${counted}; the tiers of model/tiers.h need \"\n"
  "              \"kQuestionsPerTier for each tier (kQuestionCount in all)\");\n\n"
  "extern const QuestionEntry kQuestionTable[] = {\n${body}};\n"
  "extern const std::size_t kQuestionTableSize = ${count};\n\n"
  "}  // namespace estrellas\n")
file(RENAME "${OUT}.tmp" "${OUT}")

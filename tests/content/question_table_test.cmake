# cmake -DWRITER=question_table.cmake -DWORK=DIR -DCXX=COMPILER -DSOURCE=ROOT -P question_table_test.cmake
# The table writer refuses what the JSON reader refuses, naming the entry and the field, and
# writes texts with quotes, backslashes, list separators and line ends as they are; a table of
# another size than the tiers need does not compile, and says why.
set(cases
  "{}|must be a JSON array"
  "[]|is empty"
  "[1]|question 1 must be a JSON object"
  "[{\"opciones\":[\"a\",\"b\",\"c\",\"d\"],\"correcta\":0,\"explicacion\":\"e\"}]|question 1: \"pregunta\""
  "[{\"pregunta\":\"p\",\"opciones\":[\"a\",\"b\",\"c\"],\"correcta\":0,\"explicacion\":\"e\"}]|\"opciones\""
  "[{\"pregunta\":\"p\",\"opciones\":[\"a\",\"b\",\"c\",4],\"correcta\":0,\"explicacion\":\"e\"}]|\"opciones\""
  "[{\"pregunta\":\"p\",\"opciones\":[\"a\",\"b\",\"c\",\"d\"],\"correcta\":4,\"explicacion\":\"e\"}]|\"correcta\""
  "[{\"pregunta\":\"p\",\"opciones\":[\"a\",\"b\",\"c\",\"d\"],\"correcta\":\"1\",\"explicacion\":\"e\"}]|\"correcta\""
  "[{\"pregunta\":\"p\",\"opciones\":[\"a\",\"b\",\"c\",\"d\"],\"correcta\":1.5,\"explicacion\":\"e\"}]|\"correcta\""
  "[{\"pregunta\":\"p\",\"opciones\":[\"a\",\"b\",\"c\",\"d\"],\"correcta\":1}]|\"explicacion\""
  "[{\"pregunta\":|not a valid question list")
set(failures "")
foreach(case IN LISTS cases)
  string(FIND "${case}" "|" bar REVERSE)
  string(SUBSTRING "${case}" 0 ${bar} json)
  math(EXPR from "${bar} + 1")
  string(SUBSTRING "${case}" ${from} -1 expected)
  file(WRITE "${WORK}/list.json" "${json}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DIN=${WORK}/list.json -DOUT=${WORK}/table.cpp -P ${WRITER}
                  RESULT_VARIABLE status ERROR_VARIABLE said OUTPUT_QUIET)
  # CMake wraps a message at its line width, wherever the path puts the break.
  string(REGEX REPLACE "[ \n]+" " " said "${said}")
  string(FIND "${said}" "${expected}" at)
  if(status EQUAL 0 OR at EQUAL -1)
    string(APPEND failures "\n  ${json}: status ${status}, said: ${said}")
  endif()
endforeach()

file(WRITE "${WORK}/list.json"
  "[{\"pregunta\":\"Dice \\\"hola\\\" y \\\\ ; [a]\\n\",\"opciones\":[\"a;b\",\"b\",\"c\",\"d\"],"
  "\"correcta\":3,\"explicacion\":\"\\u00bfS\\u00ed?\"}]")
execute_process(COMMAND ${CMAKE_COMMAND} -DIN=${WORK}/list.json -DOUT=${WORK}/table.cpp -P ${WRITER}
                RESULT_VARIABLE status ERROR_VARIABLE said)
file(READ "${WORK}/table.cpp" table)
foreach(expected "{\"Dice \\\"hola\\\" y \\\\ ; [a]\\n\"," "{\"a;b\", \"b\", \"c\", \"d\", }" "3," "\"¿Sí?\"}"
                 "kQuestionTableSize = 1;")
  string(FIND "${table}" "${expected}" at)
  if(NOT status EQUAL 0 OR at EQUAL -1)
    string(APPEND failures "\n  the table lacks ${expected} (status ${status} ${said}):\n${table}")
  endif()
endforeach()

# The one-question table against the game's tiers.
execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only -I${SOURCE} -x c++ ${WORK}/table.cpp
                RESULT_VARIABLE status ERROR_VARIABLE said OUTPUT_QUIET)
string(FIND "${said}" "list.json has 1 question; the tiers of model/tiers.h need" at)
if(status EQUAL 0 OR at EQUAL -1)
  string(APPEND failures "\n  a one-question table compiled, or failed without saying why (status ${status}): ${said}")
endif()

if(failures)
  message(FATAL_ERROR "question_table.cmake:${failures}")
endif()
message(STATUS "question_table.cmake: every case as expected")

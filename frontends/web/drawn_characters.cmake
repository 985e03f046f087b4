# The characters the game can draw, listed at build time (drawn_characters.py) from where its
# texts come from: the questions, the text catalogue's patterns (text/texts.def) and the string
# literals of the folders that put the screens and their texts together. The web fonts keep
# exactly these (cut_font.py), and tests/web/drawn_characters_test.cpp checks that every label of
# the scene is made of them. (The accessible copy and the page's own strings are not drawn with
# these fonts.)
set(ESTRELLAS_DRAWN_TEXT_FOLDERS screens hint sound results progress ui core achievements minigame model)

# A Python that has fontTools (Debian's python3-fonttools, for the system's own python3).
find_program(ESTRELLAS_FONT_PYTHON python3 HINTS /usr/bin NO_CMAKE_FIND_ROOT_PATH)
if(ESTRELLAS_FONT_PYTHON)
  execute_process(COMMAND ${ESTRELLAS_FONT_PYTHON} -c "import fontTools.subset"
                  RESULT_VARIABLE estrellas_no_fonttools OUTPUT_QUIET ERROR_QUIET)
endif()
if(NOT ESTRELLAS_FONT_PYTHON OR estrellas_no_fonttools)
  message(FATAL_ERROR "fontTools not found for ${ESTRELLAS_FONT_PYTHON}: install the Debian package python3-fonttools")
endif()

# Adds the command that writes the characters to OUT.
function(estrellas_drawn_characters out)
  set(globs ${PROJECT_SOURCE_DIR}/content/*.json ${PROJECT_SOURCE_DIR}/text/*.def)
  foreach(folder ${ESTRELLAS_DRAWN_TEXT_FOLDERS})
    list(APPEND globs ${PROJECT_SOURCE_DIR}/${folder}/*.cpp ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  set(script ${PROJECT_SOURCE_DIR}/frontends/web/drawn_characters.py)
  get_filename_component(dir ${out} DIRECTORY)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${ESTRELLAS_FONT_PYTHON} ${script} ${out} ${sources}
    DEPENDS ${sources} ${script} VERBATIM)
endfunction()

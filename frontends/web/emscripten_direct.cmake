# em++, emar and emranlib are Python programs in front of Emscripten's clang, llvm-ar and
# llvm-ranlib; starting one costs about a third of a core-second, a fifth of the web build's CPU
# over its compiles and archives. The web build calls the tools behind them directly: the
# archivers as they are, the compiler with the flags em++ puts before the command's own (asked
# from em++ once, here, with the flags every compile of the build has). The objects and the linked
# game are the same bytes; the link still goes through em++, which does the real work there.
get_filename_component(web_em_bin ${CMAKE_CXX_COMPILER} DIRECTORY)
find_program(ESTRELLAS_EM_CONFIG em-config HINTS ${web_em_bin} NO_CMAKE_FIND_ROOT_PATH REQUIRED)
function(estrellas_em_config name out)
  execute_process(COMMAND ${ESTRELLAS_EM_CONFIG} ${name} OUTPUT_VARIABLE value
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(${out} "${value}" PARENT_SCOPE)
endfunction()
estrellas_em_config(LLVM_ROOT web_llvm_root)
estrellas_em_config(LLVM_ADD_VERSION web_llvm_version)
estrellas_em_config(CLANG_ADD_VERSION web_clang_version)
set(web_llvm_suffix "")
if(web_llvm_version)
  set(web_llvm_suffix "-${web_llvm_version}")
endif()
set(web_clang_suffix "")
if(web_clang_version)
  set(web_clang_suffix "-${web_clang_version}")
endif()
set(CMAKE_AR ${web_llvm_root}/llvm-ar${web_llvm_suffix})
set(CMAKE_RANLIB ${web_llvm_root}/llvm-ranlib${web_llvm_suffix})
set(web_clang ${web_llvm_root}/clang++${web_clang_suffix})
foreach(tool CMAKE_AR CMAKE_RANLIB web_clang)
  if(NOT EXISTS ${${tool}})
    message(FATAL_ERROR "${${tool}}, which Emscripten runs, is missing: reinstall the Debian package emscripten")
  endif()
endforeach()

# em++ --cflags prints its own flags and then the ones it was given; the ones given are cut off.
string(TOUPPER "${CMAKE_BUILD_TYPE}" web_build_type)
separate_arguments(web_given UNIX_COMMAND "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${web_build_type}}")
execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${web_given} --cflags OUTPUT_VARIABLE web_cflags
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
separate_arguments(web_cflags UNIX_COMMAND "${web_cflags}")
list(LENGTH web_cflags web_all)
list(LENGTH web_given web_given_count)
math(EXPR web_own "${web_all} - ${web_given_count}")
list(SUBLIST web_cflags ${web_own} -1 web_tail)
if(NOT web_tail STREQUAL web_given)
  message(FATAL_ERROR "em++ --cflags did not end with the flags it was given: ${web_cflags}")
endif()
list(SUBLIST web_cflags 0 ${web_own} web_em_flags)
if(web_em_flags MATCHES " ")
  message(FATAL_ERROR "em++'s flags hold a space, which compile_direct.sh cannot pass on: ${web_em_flags}")
endif()
set(web_em_flags_file ${CMAKE_BINARY_DIR}/em_cflags.txt)
list(JOIN web_em_flags " " web_em_flags_line)
file(WRITE ${web_em_flags_file} "${web_em_flags_line}\n")
set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_CURRENT_LIST_DIR}/compile_direct.sh ${web_clang} ${web_em_flags_file})

#!/bin/sh
# The web build's compiler launcher (emscripten_direct.cmake): runs CLANG with em++'s own flags
# from FLAGS_FILE and the command's flags, instead of the em++ COMMAND.
# usage: compile_direct.sh CLANG FLAGS_FILE EMXX ARGS...
# A command with an Emscripten setting (-sNAME) is left to em++, which reads those itself.
clang=$1
flags_file=$2
shift 2
for arg in "$@"; do
  case $arg in
    -s[A-Z]*) exec "$@" ;;
  esac
done
IFS= read -r em_flags < "$flags_file" || { echo "compile_direct.sh: cannot read $flags_file" >&2; exit 1; }
shift
# em_flags is a list of words without spaces inside them (emscripten_direct.cmake wrote it).
# shellcheck disable=SC2086
exec "$clang" $em_flags "$@"

# Warning flags shared by every target of the project.
function(estrellas_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
    -Wno-sign-conversion -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual)
  if(ESTRELLAS_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Debian's header-only packages for the web build. Emscripten compiles against its own sysroot,
# so the host's /usr/include (glibc's headers) must stay out of the search path and CMake's
# package search does not look there: each package is offered through a folder holding only its
# own headers, under the same imported target name the host build uses.
set(web_host_packages ${CMAKE_BINARY_DIR}/host-packages)

# nlohmann-json3-dev: nlohmann_json::nlohmann_json
find_path(ESTRELLAS_NLOHMANN_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT ESTRELLAS_NLOHMANN_INCLUDE)
  message(FATAL_ERROR "nlohmann/json.hpp not found: install the Debian package nlohmann-json3-dev")
endif()
file(MAKE_DIRECTORY ${web_host_packages}/include)
file(CREATE_LINK ${ESTRELLAS_NLOHMANN_INCLUDE}/nlohmann ${web_host_packages}/include/nlohmann SYMBOLIC)
file(WRITE ${web_host_packages}/nlohmann_json/nlohmann_jsonConfig.cmake
  "if(NOT TARGET nlohmann_json::nlohmann_json)\n"
  "  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)\n"
  "  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES\n"
  "    INTERFACE_INCLUDE_DIRECTORIES \"${web_host_packages}/include\")\n"
  "endif()\n")
set(nlohmann_json_DIR ${web_host_packages}/nlohmann_json CACHE PATH "nlohmann_json for the web build" FORCE)

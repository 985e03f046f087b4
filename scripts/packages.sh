# Debian packages each command needs (sourced by ./play, ./test, bench/run, ./fuzz, tests/web/run.sh and .ci/run).
# python3 draws the icons at build time; python3-fonttools cuts the web fonts to the characters the game draws;
# terser minifies the web build's game.js; binaryen's wasm-opt shrinks its game.wasm;
# xdg-user-dirs names the download folder exports go to.
# libspeechd-dev (speech-dispatcher's client) and libglib2.0-dev (GIO, to ask the session bus about
# a screen reader) for the window's voice.
BUILD_PACKAGES=(cmake make g++ pkg-config libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core nlohmann-json3-dev libstb-dev xdg-utils
  xdg-user-dirs python3 libspeechd-dev libglib2.0-dev)
# Making the Debian package (cpack -G DEB): dpkg-shlibdeps and the file type check it uses.
PACKAGE_TOOLS=(dpkg-dev file)
WEB_PACKAGES=(cmake make emscripten binaryen chromium python3 python3-fonttools fonts-dejavu-core nlohmann-json3-dev woff2 brotli terser)
# Node.js and npm: the machine's own when it has them (Debian's would replace them).
command -v node >/dev/null 2>&1 || WEB_PACKAGES+=(nodejs)
command -v npm >/dev/null 2>&1 || WEB_PACKAGES+=(npm)
# What the native tests need beyond the build: test libraries and the virtual display they drive.
TEST_TOOLS=(libgtest-dev libgmock-dev xvfb xauth xdotool imagemagick python3-fonttools)
# ...and the install test: the validators of the desktop files, the man page renderer, the
# window-property reader and the package tools.
TEST_TOOLS+=(desktop-file-utils appstream groff-base x11-utils "${PACKAGE_TOOLS[@]}")
# The browser test's own packages (Emscripten, Chromium) are installed by tests/web/run.sh when it runs.
# The debug preset is built with clang (in about two thirds of g++'s time with the sanitizers) and
# linked with lld (half the CPU time of the default linker); the sanitizer runtimes are a package
# of their own.
TEST_PACKAGES=("${BUILD_PACKAGES[@]}" "${TEST_TOOLS[@]}" clang libclang-rt-14-dev lld)
BENCH_PACKAGES=("${BUILD_PACKAGES[@]}" libbenchmark-dev xvfb xauth)
FUZZ_PACKAGES=(cmake make clang libclang-rt-14-dev nlohmann-json3-dev)
# The gcc preset of .ci/run: the tests and benchmarks built with g++, no sanitizers.
GCC_PACKAGES=("${BUILD_PACKAGES[@]}" "${TEST_TOOLS[@]}" libbenchmark-dev)
build_jobs() { nproc 2>/dev/null || echo 2; }
# Tests run two to a core: several mostly wait (a window drawn under a virtual display, a child
# process killed and restarted, a script's pauses), and the other test beside each fills the core.
test_jobs() { echo $(( $(build_jobs) * 2 )); }

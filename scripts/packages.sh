# Debian packages each command needs (sourced by ./play, ./test, ./bench and ./fuzz).
BUILD_PACKAGES=(cmake make g++ pkg-config libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core nlohmann-json3-dev libstb-dev xdg-utils)
TEST_PACKAGES=("${BUILD_PACKAGES[@]}" libgtest-dev libgmock-dev xvfb xauth xdotool imagemagick)
BENCH_PACKAGES=("${BUILD_PACKAGES[@]}" libbenchmark-dev)
FUZZ_PACKAGES=(cmake make clang libclang-rt-14-dev nlohmann-json3-dev)
WEB_PACKAGES=(emscripten nodejs npm chromium python3 fonts-dejavu-core)
jobs() { nproc 2>/dev/null || echo 2; }

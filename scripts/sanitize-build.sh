# Sourced by scripts/test.sh and scripts/fuzz.sh: the one sanitizer build
# (./build-sanitize) that serves both the test suites under AddressSanitizer
# and UndefinedBehaviorSanitizer and the libFuzzer targets, so the libraries
# are compiled once for both. clang, since libFuzzer comes with it; -O1 keeps
# the fuzzers fast and the stack traces exact; line tables are all that the
# sanitizers' stack traces read (functions, files and lines, inlined calls
# too), and cost less to compile than full debugging information; Debug keeps
# the assertions on.
sanitize_dir=build-sanitize

configure_sanitize_build() {
  cmake -S . -B "$sanitize_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-gline-tables-only -O1" \
    -DCMAKE_CXX_COMPILER=clang++-14 -DBELVANE_SANITIZE=ON -DBELVANE_FUZZ=ON -DBELVANE_WERROR=ON \
    -DBELVANE_BUILD_TESTS=ON -DBELVANE_BUILD_BENCH=OFF >/dev/null
}

#!/usr/bin/env bash
# ./build.sh play      install what the game needs, build only the game and its data, and
#                      start it
# ./build.sh package   build the Debian packages (build/package/package/*.deb)
# ./build.sh test      install the test tools too, build everything and run the whole test
#                      suite (also in ASan+UBSan and TSan builds, and the packages built and
#                      checked), then fuzz the file readers for a bounded time
set -euo pipefail
cd "$(dirname "$0")"
JOBS=$(nproc)

configure() { # dir, extra cmake args...
    local dir=$1; shift
    cmake -S . -B "$dir" -DTAZZLE_WERROR=ON "$@" >/dev/null
}

# The programs and data the packages hold, in a tree configured for /usr. cpack installs
# only those: left to itself it would build the whole tree first, tests and all.
PACKAGED_TARGETS=(tazzlewick tazzlewick-runner tazzle-levelc tazzle_data tazzle_changelog)
PACKAGE_TREE=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON)

case "${1:-play}" in
play)
    scripts/install-deps.sh play
    configure build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
    cmake --build build/release -j "$JOBS" --target tazzlewick tazzle_data
    exec build/release/tazzlewick
    ;;
package)
    scripts/install-deps.sh package
    configure build/package "${PACKAGE_TREE[@]}" -DBUILD_TESTING=OFF
    cmake --build build/package -j "$JOBS" --target "${PACKAGED_TARGETS[@]}"
    (cd build/package && cpack -G DEB)
    ;;
test)
    scripts/install-deps.sh test
    # The code stays clang-formatted: a file that is not fails the test run.
    git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
    configure build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON
    cmake --build build/release -j "$JOBS"
    (cd build/release && ctest --output-on-failure -j "$JOBS" --timeout 600)

    # The Debian packages, made and checked (lintian, installed and run) in their own tree.
    configure build/package "${PACKAGE_TREE[@]}" -DBUILD_TESTING=ON
    cmake --build build/package -j "$JOBS" --target "${PACKAGED_TARGETS[@]}" packaging_deb_test
    (cd build/package && ctest -L packaging --output-on-failure -j "$JOBS" --timeout 600)

    configure build/asan -DCMAKE_BUILD_TYPE=Debug -DTAZZLE_SANITIZE=address -DTAZZLE_BUILD_DATA=OFF
    cmake --build build/asan -j "$JOBS"
    (cd build/asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        TAZZLE_DATA_DIR="$PWD/../release" ctest --output-on-failure -j "$JOBS" --timeout 900)

    configure build/tsan -DCMAKE_BUILD_TYPE=Debug -DTAZZLE_SANITIZE=thread -DTAZZLE_BUILD_DATA=OFF
    cmake --build build/tsan -j "$JOBS" --target tazzle_tsan_tests
    (cd build/tsan && ctest --output-on-failure -j "$JOBS" --timeout 900 --no-tests=ignore)

    # Every reader of outside files under libFuzzer with ASan+UBSan, about 30 s each.
    configure build/fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAZZLE_SANITIZE=fuzzer -DTAZZLE_BUILD_DATA=OFF
    cmake --build build/fuzz -j "$JOBS" --target tazzle_fuzzers
    (cd build/fuzz && ctest -L fuzz --output-on-failure -j "$JOBS" --timeout 300)
    ;;
*)
    echo "usage: $0 play|package|test" >&2
    exit 2
    ;;
esac

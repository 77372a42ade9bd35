#!/usr/bin/env bash
# A packager's configure: with BUILD_TESTING off the project configures while GoogleTest,
# Google Benchmark and Qt Test cannot be found, and nothing of tests/, bench/ or fuzz/
# (nor the test replay generator) is part of the build, even with the fuzzers asked for.
#   configure_without_tests.sh SOURCE CXX_COMPILER
set -euo pipefail
source=$1 cxx=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

if ! cmake -S "$source" -B "$scratch/build" -DCMAKE_CXX_COMPILER="$cxx" -DBUILD_TESTING=OFF -DQM_FUZZ=ON \
        -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
        -DCMAKE_DISABLE_FIND_PACKAGE_Qt6Test=ON >"$scratch/configure.log" 2>&1; then
    cat "$scratch/configure.log"; echo "FAIL: configure without the test libraries"; exit 1
fi
status=0
for folder in tests bench fuzz; do
    if [ -e "$scratch/build/$folder" ]; then echo "FAIL: $folder/ configured"; status=1; fi
done
targets=$(cmake --build "$scratch/build" --target help | sed -n 's/^\.\.\. //p')
for target in quillmoor-replay quillmoor-dump quillmoor_core package; do
    grep -qx -- "$target" <<<"$targets" || { echo "FAIL: no target $target"; status=1; }
done
if grep -E '_test$|_tests$|_bench$|^fuzz_|replay_generator|empty_window' <<<"$targets"; then
    echo "FAIL: test, benchmark or fuzzing targets configured (above)"; status=1
fi
[ "$status" -eq 0 ] && echo "configured without the test libraries: $(wc -l <<<"$targets") targets"
exit $status

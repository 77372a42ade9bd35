#!/usr/bin/env bash
# Rewrites the expected dumps of the example replays from the current build. Read the
# diff before committing: a golden only means something when its change was meant.
set -euo pipefail
cd "$(dirname "$0")/.."
dump=${BUILD:-build}/bin/quillmoor-dump
out=tests/cli/expected
"$dump" --states --tiles examples/complete-game.txt >"$out/complete-game.json"
"$dump" --states --tiles examples/rules-tour.txt >"$out/rules-tour.json"
"$dump" --tiles examples/typical-problems.txt >"$out/typical-problems.json"
"$dump" examples/broken-halfway.txt >"$out/broken-halfway.json"
"$dump" --check examples/complete-game.txt examples/rules-tour.txt examples/typical-problems.txt examples/broken-halfway.txt >"$out/check.txt" || true
"$dump" --check examples/complete-game.txt >"$out/check-clean.txt"
git --no-pager diff --stat -- "$out"

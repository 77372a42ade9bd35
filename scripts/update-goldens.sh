#!/usr/bin/env bash
# Rewrites the expected dumps of the example replays (the list is tests/cli/goldens.txt)
# from the current build. Read the diff before committing: a golden only means something
# when its change was meant.
set -euo pipefail
cd "$(dirname "$0")/.."
dump=${BUILD:-build}/bin/quillmoor-dump
out=tests/cli/expected
while read -r name status args; do
  [[ -z $name || $name == \#* ]] && continue
  rc=0
  # shellcheck disable=SC2086 # the arguments are split at blanks, as the tests split them
  "$dump" $args >"$out/$name" || rc=$?
  if [[ $rc != "$status" ]]; then
    echo "update-goldens: $name: exit status $rc, the list expects $status" >&2
    exit 1
  fi
done <tests/cli/goldens.txt
git --no-pager diff --stat -- "$out"
git status --short -- "$out"

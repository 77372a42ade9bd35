#!/usr/bin/env bash
# Runs each libFuzzer target for a set time on a seed corpus made from the example
# replays and the tests' fixtures. Exits non-zero on any finding; the input that found it
# is kept under BUILD/findings/ and becomes a fixture in the tests once fixed.
#   scripts/fuzz.sh BUILD SECONDS
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
seconds=$2
mkdir -p "$build/corpus/replay" "$build/corpus/cell_name" "$build/corpus/summary" "$build/corpus/report_page" "$build/findings"

cp examples/*.txt tests/fixtures/* "$build/corpus/replay/" 2>/dev/null || true
cp examples/*.txt tests/fixtures/* "$build/corpus/summary/" 2>/dev/null || true
cp examples/*.txt tests/fixtures/*.txt "$build/corpus/report_page/" 2>/dev/null || true
# Cell-name inputs: two bytes of map size (columns, rows), then the text.
i=0
for name in A0 F4 C12 a0 "A 3" " B1" A "C1x" "A1.5" "&H1" "J9" "K0" "[0" "Š0"; do
  printf '\x0a\x0a%s' "$name" >"$build/corpus/cell_name/seed$i"; i=$((i + 1))
done

status=0
for target in replay cell_name summary report_page; do
  echo "fuzz: $target for $seconds s"
  if ! "$build/bin/fuzz_$target" "$build/corpus/$target" \
      -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$build/findings/$target-" -print_final_stats=1 >"$build/fuzz-$target.log" 2>&1; then
    echo "fuzz: $target found a problem:"; tail -40 "$build/fuzz-$target.log"; status=1
  else
    grep -E '^stat::number_of_executed_units' "$build/fuzz-$target.log" || true
  fi
done
exit $status

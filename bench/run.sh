#!/usr/bin/env bash
# Runs every benchmark binary: bench/run.sh <build dir>
set -euo pipefail
build=${1:-build/default}
for target in "$build"/bench/bench_*; do
  [ -x "$target" ] || continue
  echo "== $(basename "$target")"
  "$target"
done

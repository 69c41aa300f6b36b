#!/usr/bin/env bash
# What CI costs: the committed checkout cloned into a temporary folder and .ci/run there with an
# empty compiler cache (cold), then in a second fresh clone with the cache the first one filled
# (warm); then a second build in the warm clone, which must have nothing to do.
# Prints wall, user and system time of each run. The cache is a temporary one: yours is untouched.
#   scripts/ci-cost.sh [--keep]   --keep leaves the temporary folder for a look at the builds
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
keep=0
[ "${1:-}" = "--keep" ] && keep=1

work="$(mktemp -d "${TMPDIR:-/tmp}/taloven-ci-cost.XXXXXX")"
[ "$keep" -eq 1 ] || trap 'rm -rf "$work"' EXIT
export CCACHE_DIR="$work/ccache"
export CI=true
"$here/scripts/install-deps.sh"

# Both runs build the commit that was HEAD at the start, even if a commit lands meanwhile: a warm
# run of another tree would measure misses, not hits.
commit="$(git -C "$here" rev-parse HEAD)"

# run <name>: a fresh clone of that commit, .ci/run in it under time(1).
run() {
  local name="$1" clone="$work/$1"
  git clone -q --no-local "$here" "$clone"
  git -C "$clone" checkout -q --detach "$commit"
  echo "== $name: .ci/run in $clone"
  /usr/bin/time -v -o "$work/$name.time" bash "$clone/.ci/run" >"$work/$name.log" 2>&1 || {
    tail -n 40 "$work/$name.log"
    echo "== $name: .ci/run failed (log: $work/$name.log)"
    keep=1
    trap - EXIT
    exit 1
  }
}

# figures <name>: wall, user and system time of a run, and CPU minutes in all.
figures() {
  awk -v name="$1" '
    /Elapsed \(wall clock\)/ { wall = $NF }
    /User time/ { user = $NF }
    /System time/ { sys = $NF }
    END { printf "%-6s wall %s  user %.1f min  system %.1f min  CPU %.1f min\n",
          name, wall, user / 60, sys / 60, (user + sys) / 60 }' "$work/$1.time"
}

run cold
run warm
ccache --show-stats --verbose >"$work/ccache.stats" 2>&1 || true

echo "== cores: $(nproc)"
figures cold
figures warm
second="$(ninja -C "$work/warm/build/default")"
echo "second ninja in build/default: ${second##*$'\n'}"
second="$(ninja -C "$work/warm/build/asan" taloven_endtoend)"
echo "second ninja in build/asan (the roads): ${second##*$'\n'}"
[ "$keep" -eq 0 ] || echo "kept: $work"

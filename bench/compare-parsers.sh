#!/usr/bin/env bash
# Times our playlist parser, the most used IPTV playlist parser of the npm registry and `wc -l` on the
# same synthetic 200,000-entry playlist, and prints the ratios.
#   bench/compare-parsers.sh [build dir]      (default: build/default; configured and built if needed)
# The npm parser is installed into bench/.npm/ and the playlist written to bench/data/ (both git-ignored).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=${1:-$root/build/default}
runs=${RUNS:-5}
npm_package=iptv-playlist-parser@0.15.2
file=$here/data/playlist-200k.m3u

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target parser_playlist_generate parser_playlist_parse >/dev/null

mkdir -p "$here/data" "$here/.npm"
if [ ! -f "$file" ]; then
  "$build/bench/parser_playlist_generate" "$file" 200000
fi
if [ ! -d "$here/.npm/node_modules/iptv-playlist-parser" ]; then
  npm install --prefix "$here/.npm" --no-audit --no-fund --no-save "$npm_package" >/dev/null
fi
bytes=$(stat -c %s "$file")
echo "playlist: $file ($bytes bytes)"

# Ours: the best of $runs parses, timed inside the process (reading the file is part of the parse).
ours=$("$build/bench/parser_playlist_parse" "$file" "$runs")
ours_seconds=$(sed -n 's/^seconds=//p' <<<"$ours")
echo "TVKParser:            $(sed -n 's/^mb_per_s=//p' <<<"$ours") MB/s, $(sed -n 's/^entries_per_s=//p' <<<"$ours") entries/s," \
  "best of $runs: $ours_seconds s, peak memory $(sed -n 's/^peak_rss_mb=//p' <<<"$ours") MB"

# The npm parser: the best of $runs times reading the file and parsing it, inside node.
theirs_seconds=$(NODE_PATH="$here/.npm/node_modules" node - "$file" "$runs" <<'JS'
const fs = require('fs');
const parser = require('iptv-playlist-parser');
const [file, runs] = [process.argv[2], Number(process.argv[3])];
let best = Infinity;
let items = 0;
for (let i = 0; i < runs; i++) {
  const start = process.hrtime.bigint();
  const result = parser.parse(fs.readFileSync(file, 'utf8'));
  best = Math.min(best, Number(process.hrtime.bigint() - start) / 1e9);
  items = result.items.length;
}
if (items !== 200000) console.error(`npm parser found ${items} entries`);
console.log(best);
JS
)
echo "$npm_package: $(awk -v b="$bytes" -v s="$theirs_seconds" 'BEGIN { printf "%.1f", b / 1e6 / s }') MB/s," \
  "best of $runs: $theirs_seconds s"

# wc -l: the best of $runs runs of the whole process.
wc_seconds=1e9
TIMEFORMAT=%R
for _ in $(seq "$runs"); do
  t=$( { time wc -l "$file" >/dev/null; } 2>&1 )
  wc_seconds=$(awk -v a="$wc_seconds" -v b="$t" 'BEGIN { print (b < a) ? b : a }')
done
echo "wc -l:                best of $runs: $wc_seconds s"

awk -v ours="$ours_seconds" -v theirs="$theirs_seconds" -v wc="$wc_seconds" 'BEGIN {
  printf "throughput ratio (TVKParser / npm parser): %.1fx (target: at least 20x)\n", theirs / ours
  printf "time ratio (TVKParser / wc -l):            %.1fx (target: at most 3x)\n", ours / wc
}'

#!/usr/bin/env bash
# Draws the pass rate of every level for both bots from a level lab sheet, as PNG and SVG.
#
#   build/bakeshop --headless --evaluate 1-100 --games 200 --report docs/levels.csv
#   tools/plot-pass-rates.sh docs/levels.csv docs/pass-rates     # writes docs/pass-rates.png and .svg
#
# Needs gnuplot (Debian's gnuplot-nox); installs it when run as root, else says how.
set -euo pipefail

sheet=${1:?usage: tools/plot-pass-rates.sh SHEET.csv [OUTPUT (without .png/.svg)]}
out=${2:-${sheet%.csv}-pass-rates}
[[ -r $sheet ]] || { echo "plot-pass-rates: cannot read $sheet" >&2; exit 1; }

name=plot-pass-rates
. "$(dirname "$0")/need-gnuplot.sh"

# One data file per bot: level and pass rate in percent, read by the sheet's own header names, so
# a column added to the sheet later does not move them.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk -F, -v dir="$work" '
    NR == 1 { for (i = 1; i <= NF; ++i) col[$i] = i; next }
    $col["level"] != "" { print $col["level"], 100 * $col["passRate"] > (dir "/" $col["policy"] ".dat") }
' "$sheet"
for policy in greedy random; do
    [[ -s $work/$policy.dat ]] || { echo "plot-pass-rates: $sheet has no $policy rows with a level" >&2; exit 1; }
    sort -n "$work/$policy.dat" -o "$work/$policy.dat"
done
games=$(awk -F, 'NR == 1 { for (i = 1; i <= NF; ++i) if ($i == "games") c = i; next } { print $c; exit }' "$sheet")
last=$(sort -n "$work/greedy.dat" | tail -1 | cut -d' ' -f1)

for kind in png svg; do
    if [[ $kind == png ]]; then terminal="pngcairo size 1600,700 font 'Sans,13'"; else terminal="svg size 1600,700 font 'Sans,13' background '#ffffff'"; fi
    gnuplot <<EOF
set terminal $terminal
set output '$out.$kind'
set title 'Pass rate per level, $games games per level and bot'
set xlabel 'level'
set ylabel 'games won (%)'
set xrange [0.5:$last + 0.5]
set yrange [0:105]
set xtics 5
set mxtics 5
set ytics 10
set grid xtics ytics lc rgb '#dddddd'
set key top right box opaque
set style line 1 lc rgb '#d9534f' lw 2.5 pt 7 ps 0.8
set style line 2 lc rgb '#5b8def' lw 2 dt 2 pt 6 ps 0.7
set style line 3 lc rgb '#999999' lw 1 dt 3
plot 5 ls 3 title 'goal: greedy wins at least 5%', \
     '$work/greedy.dat' using 1:2 with linespoints ls 1 title 'greedy bot', \
     '$work/random.dat' using 1:2 with linespoints ls 2 title 'random bot'
EOF
done
echo "plot-pass-rates: wrote $out.png and $out.svg" >&2

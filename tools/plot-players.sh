#!/usr/bin/env bash
# Draws what the simulated players met on every level from a --players sheet, as PNG and SVG:
# attempts per level (mean and 90th percentile) and the drop-off (the players still playing, the
# share who gave up there and the share whose lives first ran out there).
#
#   build/bakeshop --headless --players 200 --seed 1 --jobs 4 --report docs/players.csv
#   tools/plot-players.sh docs/players.csv docs/players     # writes docs/players.png and .svg
#
# Needs gnuplot (Debian's gnuplot-nox); installs it when run as root, else says how.
set -euo pipefail

sheet=${1:?usage: tools/plot-players.sh SHEET.csv [OUTPUT (without .png/.svg)]}
out=${2:-${sheet%.csv}-players}
[[ -r $sheet ]] || { echo "plot-players: cannot read $sheet" >&2; exit 1; }

name=plot-players
. "$(dirname "$0")/need-gnuplot.sh"

# Columns by the sheet's own header names; a level nobody reached has empty means.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk -F, -v dat="$work/levels.dat" '
    NR == 1 { for (i = 1; i <= NF; ++i) col[$i] = i; next }
    NR == 2 { first = $col["players"] }
    {
        a = $col["attemptsMean"] == "" ? "NaN" : $col["attemptsMean"]
        p = $col["attemptsP90"] == "" ? "NaN" : $col["attemptsP90"]
        still = first > 0 ? 100 * $col["players"] / first : 0
        print $col["level"], a, p, still, 100 * $col["gaveUpShare"], 100 * $col["livesFirstRanOutShare"] > dat
    }
    END { print first > (dat ".players") }
' "$sheet"
[[ -s $work/levels.dat ]] || { echo "plot-players: $sheet has no level rows" >&2; exit 1; }
players=$(cat "$work/levels.dat.players")
last=$(tail -1 "$work/levels.dat" | cut -d' ' -f1)

for kind in png svg; do
    if [[ $kind == png ]]; then terminal="pngcairo size 1600,900 font 'Sans,13'"; else terminal="svg size 1600,900 font 'Sans,13' background '#ffffff'"; fi
    gnuplot <<GNUPLOT
set terminal $terminal
set output '$out.$kind'
set multiplot layout 2,1 title 'Simulated players: $players players from level 1'
set xrange [0.5:$last + 0.5]
set xtics 5
set mxtics 5
set grid xtics ytics lc rgb '#dddddd'
set key top left box opaque
set ylabel 'attempts on the level'
set yrange [0:*]
plot '$work/levels.dat' using 1:3 with impulses lw 3 lc rgb '#f0b27a' title '90th percentile', \
     '$work/levels.dat' using 1:2 with linespoints lw 2 pt 7 ps 0.7 lc rgb '#d9534f' title 'mean'
set ylabel 'players (%)'
set xlabel 'level'
set yrange [0:105]
set ytics 10
set key top right box opaque
plot '$work/levels.dat' using 1:4 with lines lw 2.5 lc rgb '#5b8def' title 'still playing when the level is reached', \
     '$work/levels.dat' using 1:5 with impulses lw 4 lc rgb '#d9534f' title 'gave up on this level', \
     '$work/levels.dat' using (\$1 + 0.3):6 with impulses lw 4 lc rgb '#999999' title 'lives first ran out here'
unset multiplot
GNUPLOT
done
echo "plot-players: wrote $out.png and $out.svg" >&2

#!/usr/bin/env bash
# endgamesearch: the board diagram, then a 20-second timed search: the time limit line,
# one thinking line per iteration from depth 1 on and the statistics.
# Usage: endgamesearch.sh PATH_TO_ENDGAMESEARCH
endgamesearch=$(realpath "$1")
source "$(dirname "$0")/common.sh"

number='-?[0-9]+(\.[0-9]+)?(e[-+][0-9]+)?'

"$endgamesearch" > out.txt || fail "endgamesearch exited with $?"
expect_line out.txt 1 '^  (\+---){8}\+$'
expect_line out.txt 8 '^5 \|   \|   \|   \|   \|   \| P \|   \|   \|$'
expect_line out.txt 10 '^4 \|   \|\*P \|   \|\*B \|   \|   \|   \|   \|$'
expect_line out.txt 12 '^3 \|\*P \| N \|\*K \|   \|   \|   \|   \|   \|$'
expect_line out.txt 14 '^2 \| K \|   \|   \|   \|   \|   \|   \|   \|$'
expect_line out.txt 18 '^    a   b   c   d   e   f   g   h$'
expect_line out.txt 19 '^Time limit: 20 seconds$'

# Thinking lines: depth, score in tenths, centiseconds and the line from Black's move.
lines=$(($(wc -l < out.txt) - 19 - 7))
[ "$lines" -ge 1 ] || fail "no thinking line"
for ((depth = 1; depth <= lines; depth++)); do
  expect_line out.txt $((19 + depth)) "^$depth -?[0-9]+ [0-9]+ 1\.\.\. ([^ ]+ )+\$"
done

# Statistics after an empty line; the search went on until the time was up.
first=$((20 + lines))
expect_line out.txt $first '^$'
expect_line out.txt $((first + 1)) "^Time taken: $number seconds\$"
expect_line out.txt $((first + 2)) "^Real passed:$number seconds\$"
expect_line out.txt $((first + 3)) "^CPU: $number%\$"
expect_line out.txt $((first + 4)) '^Nodes searched: [0-9]+$'
expect_line out.txt $((first + 5)) '^normal nodes: [0-9]+; qnodes: [0-9]+$'
expect_line out.txt $((first + 6)) '^[0-9]+ nodes/sec$'
real=$(sed -n "$((first + 2))p" out.txt | sed 's/^Real passed://; s/ seconds$//')
awk -v r="$real" 'BEGIN { exit !(r >= 20) }' || fail "stopped after $real seconds"
total=$(sed -n "$((first + 4))p" out.txt | sed 's/^Nodes searched: //')
parts=$(sed -n "$((first + 5))p" out.txt | sed 's/^normal nodes: \([0-9]*\); qnodes: \([0-9]*\)$/\1 + \2/')
[ "$((parts))" -eq "$total" ] || fail "normal and quiescence nodes $parts do not add up to $total"
echo "endgamesearch: output shapes as expected"

#!/usr/bin/env bash
# xboardscript: six protocol commands to the engine's driver over string streams, ending
# after "go" without "quit". Nothing on standard output; the log "Orvex.log" holds the
# timed search of the set-up endgame (Black to move) and its principal variation, and
# "position.epd" the leaf position of that line.
# Usage: xboardscript.sh PATH_TO_XBOARDSCRIPT
xboardscript=$(realpath "$1")
source "$(dirname "$0")/common.sh"

number='-?[0-9]+(\.[0-9]+)?(e[-+][0-9]+)?'
line_from_black='1\.\.\. ([^ ]+ )+'

"$xboardscript" > out.txt 2> err.txt || fail "xboardscript exited with $?"
[ ! -s out.txt ] || fail "xboardscript wrote to standard output: $(cat out.txt)"
[ -f Orvex.log ] || fail "no Orvex.log in $(ls)"
[ -f position.epd ] || fail "no position.epd in $(ls)"

# 500 centiseconds without a "level": a sixtieth of the clock.
expect_line Orvex.log 1 '^Time limit: 0\.0833333 seconds$'
depth=1
while sed -n "$((depth + 1))p" Orvex.log | grep -Eq '^[0-9]+ '; do
  expect_line Orvex.log $((depth + 1)) "^$depth -?[0-9]+ [0-9]+ $line_from_black\$"
  depth=$((depth + 1))
done
[ "$depth" -gt 1 ] || fail "no thinking line in the log"
first=$((depth + 1))
expect_line Orvex.log $first '^$'
expect_line Orvex.log $((first + 1)) "^Time taken: $number seconds\$"
expect_line Orvex.log $((first + 2)) "^Real passed:$number seconds\$"
expect_line Orvex.log $((first + 3)) "^CPU: $number%\$"
expect_line Orvex.log $((first + 4)) '^Nodes searched: [0-9]+$'
expect_line Orvex.log $((first + 5)) '^normal nodes: [0-9]+; qnodes: [0-9]+$'
expect_line Orvex.log $((first + 6)) '^[0-9]+ nodes/sec$'
expect_line Orvex.log $((first + 7)) "^PV: $line_from_black\$"
# White is far ahead; past the first depths the score counts as a bad position.
lines=$(wc -l < Orvex.log)
[ "$lines" -eq $((first + 7)) ] || [ "$lines" -eq $((first + 8)) ] || fail "Orvex.log has $lines lines"
[ "$lines" -eq $((first + 7)) ] || expect_line Orvex.log $((first + 8)) '^bad positions: 1$'

# The leaf position of the line, as an EPD record without operations.
[ "$(wc -l < position.epd)" -eq 1 ] || fail "position.epd: $(cat position.epd)"
expect_line position.epd 1 '^[1-8KQRBNPkqrbnp/]+ [wb] - -$'
echo "xboardscript: output shapes as expected"

#!/usr/bin/env bash
# ranking: the best move at depth 7 and the best among the others, each with time and
# score, and the move list before and after the best move is deleted. Without a seed the
# hash codes are the same on every run, and so is everything but the times.
# Usage: ranking.sh PATH_TO_RANKING
ranking=$(realpath "$1")
source "$(dirname "$0")/common.sh"

number='-?[0-9]+(\.[0-9]+)?(e[-+][0-9]+)?'
san='(O-O(-O)?|[KQRBN]?[a-h]?[1-8]?x?[a-h][1-8](=[QRBN])?)[+#]?'
list="^($san, )+\$"

"$ranking" > first.txt || fail "ranking exited with $?"
[ "$(wc -l < first.txt)" -eq 11 ] || fail "expected 11 lines, got $(wc -l < first.txt)"
for offset in 0 8; do
  expect_line first.txt $((offset + 1)) "^time: $number\$"
  expect_line first.txt $((offset + 2)) "^best move: $san\$"
  expect_line first.txt $((offset + 3)) "^score: $number\$"
done
expect_line first.txt 4 "$list"
expect_line first.txt 5 '^number of moves: 36$'
expect_line first.txt 6 "^[a-h][1-8][a-h][1-8]deleting: $san\$"
expect_line first.txt 7 "$list"
expect_line first.txt 8 '^number of moves: 35$'

# The deleted move is the best move, and the second list is the first without it.
best=$(sed -n 2p first.txt | sed 's/^best move: //')
deleted=$(sed -n 6p first.txt | sed 's/^.*deleting: //')
[ "$best" = "$deleted" ] || fail "best move $best, deleted $deleted"
shortened=$(sed -n 4p first.txt | sed "s/\(^\| \)$(printf '%s' "$best" | sed 's/[+]/[+]/g'), /\1/")
[ "$shortened" = "$(sed -n 7p first.txt)" ] || fail "second list is not the first without $best"
second=$(sed -n 10p first.txt | sed 's/^best move: //')
[ "$second" != "$best" ] || fail "the second search found the deleted move $best"
grep -q "\(^\| \)$(printf '%s' "$second" | sed 's/[+]/[+]/g'), " <(sed -n 7p first.txt) ||
  fail "second best move $second is not in the shortened list"

# The first time is at most the second; apart from the times a second run prints the same.
time1=$(sed -n 1p first.txt | sed 's/^time: //')
time2=$(sed -n 9p first.txt | sed 's/^time: //')
awk -v a="$time1" -v b="$time2" 'BEGIN { exit !(a <= b) }' || fail "times $time1 then $time2"
"$ranking" > again.txt || fail "second ranking run exited with $?"
diff <(grep -v '^time: ' first.txt) <(grep -v '^time: ' again.txt) > /dev/null ||
  fail "a second run differs: $(diff first.txt again.txt)"
echo "ranking: output shapes as expected"

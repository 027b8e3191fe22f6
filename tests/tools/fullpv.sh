#!/usr/bin/env bash
# fullpv: board diagram and numbered principal variation of a suite's fifth position;
# the side to move, castling and en passant come from the suite; short suites and refused
# positions fail with a message.
# Usage: fullpv.sh PATH_TO_FULLPV
fullpv=$(realpath "$1")
source "$(dirname "$0")/common.sh"

numbered_line='^1\.(\.\.)? ([^ ]+ )+$'

# Five EPD records after comment lines and a dropped short placement; the fifth has Black
# to move and can castle short.
cat > suite.epd <<'SUITE'
# comment line
rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - id "one";
r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - id "two";
 indented comment
8/8/8/8 w - - id "short";
rnbqkb1r/pp2pppp/3p1n2/8/3NP3/8/PPP2PPP/RNBQKB1R w KQkq - id "three";
4rrk1/pp1n3p/3q2pQ/2p1pb2/2PP4/2P3N1/P2B2PP/4RRK1 b - - id "four";
r3k2r/ppp2ppp/2n1bn2/2bqp3/8/2NP1N2/PPPBBPPP/R2Q1RK1 b kq - id "five";
SUITE
"$fullpv" suite.epd > out.txt || fail "fullpv suite.epd exited with $?"
[ "$(wc -l < out.txt)" -eq 18 ] || fail "expected 17 diagram lines and a variation, got $(wc -l < out.txt) lines"
expect_line out.txt 1 '^  (\+---){8}\+$'
expect_line out.txt 2 '^8 \|\*R \|   \|   \|   \|\*K \|   \|   \|\*R \|$'
expect_line out.txt 16 '^1 \| R \|   \|   \| Q \|   \| R \| K \|   \|$'
expect_line out.txt 18 '^    a   b   c   d   e   f   g   h$'
[ -n "$(tail -c 1 out.txt)" ] || fail "the variation ends its line"
pv=$(tail -c +$(($(head -n 18 out.txt | wc -c) + 1)) out.txt)
[[ $pv =~ ^1\.\.\.\  ]] || fail "Black is to move, yet the variation reads '$pv'"
[[ $pv =~ $numbered_line ]] || fail "variation '$pv' is not numbered SAN"
# Move numbers go up one at a time after Black's first move.
words=($pv)
expected=2
for ((k = 2; k < ${#words[@]}; k += 3)); do
  [ "${words[k]}" = "$expected." ] || fail "variation '$pv': move number ${words[k]}, expected $expected."
  expected=$((expected + 1))
done

# Three-word lines: exactly five positions, the fifth with White to move.
cat > suite.txt <<'SUITE'
# positions with their target moves
rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR e4 a
r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R Bb5 b
rnbqkb1r/pp2pppp/3p1n2/8/3NP3/8/PPP2PPP/RNBQKB1R Nc3 c
4rrk1/pp1n3p/3q2pQ/2p1pb2/2PP4/2P3N1/P2B2PP/4RRK1/b Qxd4 d
6k1/5ppp/8/8/8/8/5PPP/3R2K1/w Rd8# e
SUITE
"$fullpv" suite.txt > out.txt || fail "fullpv suite.txt exited with $?"
pv=$(tail -c +$(($(head -n 18 out.txt | wc -c) + 1)) out.txt)
[[ $pv =~ ^1\.\ Rd8#\ $ ]] || fail "mate in one from the three-word suite reads '$pv'"

# Fewer than five positions: a message and a failed exit, no board.
head -n 5 suite.txt > four.txt
if "$fullpv" four.txt > out.txt 2> err.txt; then fail "fullpv on four positions succeeded"; fi
grep -q 'four.txt holds 4 positions' err.txt || fail "no message for four positions: $(cat err.txt)"
[ ! -s out.txt ] || fail "fullpv on four positions wrote: $(cat out.txt)"

# A fifth position that the game refuses (Black to move while White stands in check).
sed '6s|.*|4k3/8/8/8/8/8/8/r3K3/b x x|' suite.txt > refused.txt
if "$fullpv" refused.txt > out.txt 2> err.txt; then fail "fullpv on a refused position succeeded"; fi
grep -q '^refused position x: ' err.txt || fail "the refused position is not named: $(cat err.txt)"

# No argument and an empty suite fail their assertions (the tool aborts).
if aborting "$fullpv"; then fail "fullpv without an argument succeeded"; fi
grep -q "^FullPV:[0-9]*: int main(int, char\*\*): Assertion \`argc > 1' failed.$" err.txt || fail "no argument: $(cat err.txt)"
if aborting "$fullpv" missing.epd; then fail "fullpv on a missing file succeeded"; fi
grep -q "Assertion \`suite.numberOfPositions() > 0' failed." err.txt || fail "missing file: $(cat err.txt)"
echo "fullpv: output shapes as expected"

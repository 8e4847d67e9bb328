#!/usr/bin/env bash
# Writes docs/BALANCE.md from autopilot runs: every area on every difficulty and the caravan,
# SEEDS seeds each (default 5), 3 ships and no continue.
#   scripts/balance.sh [SEEDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seeds="${1:-5}"
scripts/deps.sh
command -v python3 > /dev/null || { echo "balance.sh needs python3 (apt-get install python3)"; exit 1; }
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build -j"$(nproc)" --target skywarden-soak > /dev/null
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
# One process per room and difficulty, as many at once as there are cores (or BALANCE_JOBS).
rooms=(rm_stage01 rm_stage02 rm_stage_bonus rm_stage03 rm_stage04 rm_stage05 rm_stage06 rm_stage07)
{
  for r in "${rooms[@]}"; do for m in 1 2 3; do echo "$r $m"; done; done
  echo "rm_calavan 2"
} | xargs -P "${BALANCE_JOBS:-$(nproc)}" -n 2 sh -c 'build/src/app/skywarden-soak --room "$0" --mode "$1" --seeds '"$seeds"' --frames 30000 > '"$out"'/"$0-$1".txt 2> '"$out"'/"$0-$1".err'
cat "$out"/*.txt | grep '^rm_' > "$out/all.txt"
python3 - "$out/all.txt" "$seeds" "$out" > docs/BALANCE.md <<'PY'
import sys, statistics as st, glob, os, re
rows = [l.split() for l in open(sys.argv[1])]
seeds = sys.argv[2]
# The kinds the game was asked for and does not have yet, as it reports them (once a process, so
# the area that asked is not told: a run also enters the next area's room as it ends).
missing = set()
for err in glob.glob(os.path.join(sys.argv[3], "*.err")):
    missing.update(re.findall(r"no kind named '([^']+)'", open(err).read()))
names = {"rm_stage01": "Area 1", "rm_stage02": "Area 2", "rm_stage_bonus": "Bonus area", "rm_stage03": "Area 3",
         "rm_stage04": "Area 4", "rm_stage05": "Area 5", "rm_stage06": "Area 6", "rm_stage07": "Area 7",
         "rm_calavan": "Caravan"}
order = list(names)
modes = {"1": "EASY", "2": "NORMAL", "3": "HARD"}
by = {}
for r in rows:
    by.setdefault((r[0], r[1]), []).append(r)
budgeted = {room for (room, m), r in by.items() if any(x[5] == "1" for x in r)}
def f(x): return float(x)
print("# Balance, as the autopilot plays it")
print()
print(f"Written by `scripts/balance.sh` from autopilot runs: {seeds} seeds for each area and difficulty, 3 ships, "
      "no continue, each area started fresh (5 lasers, shot level 2). A run ends when the area is left for the next "
      "one (cleared), at the game over, or after 30000 frames (8 min 20 s; \"budget\"). The caravan always plays on "
      "NORMAL and counts as cleared when it reaches its time-up with a ship left.")
print()
print("| Area | Difficulty | Cleared | Game over | Budget | Ships lost (mean) | Time to clear (mean) | Laser kills (mean) "
      "| Shot kills (mean) | Enemy bullets on screen, most | mean | Longest quiet stretch |")
print("|---|---|---|---|---|---|---|---|---|---|---|---|")
summary = {}
for room in order:
    for m in "123":
        rs = by.get((room, m))
        if not rs: continue
        n = len(rs)
        clear = sum(int(r[3]) for r in rs)
        over = sum(int(r[4]) for r in rs)
        budget = sum(int(r[5]) for r in rs)
        lost = st.mean(f(r[8]) for r in rs)
        times = [f(r[7]) / 60 for r in rs if r[3] == "1"]
        t = f"{st.mean(times):.0f} s" if times else "-"
        summary[(room, m)] = (clear / n, lost, budget, st.mean(times) if times else 0)
        print(f"| {names[room]} | {modes[m]} | {clear}/{n} | {over} | {budget} | {lost:.1f} | {t} | "
              f"{st.mean(f(r[9]) for r in rs):.0f} | {st.mean(f(r[10]) for r in rs):.0f} | "
              f"{max(int(r[11]) for r in rs)} | {st.mean(f(r[12]) for r in rs):.1f} | "
              f"{max(f(r[13]) for r in rs) / 60:.1f} s |")
print()
print("Kills are told apart by the last blow: a homing laser takes 5 hit points at once, a shot or the rear guard 1. "
      "The quiet stretch is the longest run of frames with no enemy and no enemy bullet in the view.")
print()
print("## Far harder or far easier than the neighbours")
print()
notes = []
if missing:
    notes.append("- The game has no kind named " + ", ".join(f"`{n}`" for n in sorted(missing)) + " yet: the areas "
                 "whose tables name them are played without them: an area whose boss is missing either waits at "
                 "the budget or ends when its table runs out, so its time to clear, and every comparison with it "
                 "below, is not the game's.")
# Neighbours in the order of play, among the areas whose runs all ended; the bonus area is short
# by design, so it is no measure of time.
arcade = [r for r in order if r != "rm_calavan" and r not in budgeted]
for m in "123":
    for room in order:
        if (room, m) in summary and summary[(room, m)][2]:
            notes.append(f"- {names[room]} on {modes[m]}: {summary[(room, m)][2]} of its runs were still playing at "
                         "the budget: its table waits for a kind the game does not have yet.")
    for i, room in enumerate(arcade):
        if (room, m) not in summary: continue
        rate, lost, budget, time = summary[(room, m)]
        near = [summary[(arcade[j], m)] for j in (i - 1, i + 1) if 0 <= j < len(arcade) and (arcade[j], m) in summary]
        if not near: continue
        near_lost = st.mean(x[1] for x in near)
        near_rate = st.mean(x[0] for x in near)
        near_time = [summary[(arcade[j], m)][3] for j in (i - 1, i + 1) if 0 <= j < len(arcade)
                     and (arcade[j], m) in summary and arcade[j] != "rm_stage_bonus" and summary[(arcade[j], m)][3]]
        if lost >= near_lost + 1.5 and lost >= 2 * max(near_lost, 0.5):
            notes.append(f"- {names[room]} on {modes[m]} is far harder than its neighbours: {lost:.1f} ships lost "
                         f"a run against {near_lost:.1f}, cleared {rate:.0%} against {near_rate:.0%}.")
        elif near_lost >= lost + 1.5 and near_lost >= 2 * max(lost, 0.5):
            notes.append(f"- {names[room]} on {modes[m]} is far easier than its neighbours: {lost:.1f} ships lost "
                         f"a run against {near_lost:.1f}.")
        if room != "rm_stage_bonus" and time and near_time and time >= 1.6 * st.mean(near_time):
            notes.append(f"- {names[room]} on {modes[m]} takes far longer than its neighbours: {time:.0f} s to "
                         f"clear against {st.mean(near_time):.0f} s.")
print("\n".join(notes) if notes else "Nothing stands out: every area is within reach of the ones beside it.")
PY
echo "docs/BALANCE.md written from $(wc -l < "$out/all.txt") runs"

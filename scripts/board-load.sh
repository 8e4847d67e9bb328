#!/usr/bin/env bash
# The hall under load, on this machine only (127.0.0.1), bounded in count and time:
#   1. makes COUNT distinct real replays (short recorded runs, one per seed, that end in a game over);
#   2. SQLite: one board; COUNT submissions from CLIENTS concurrent clients, then board reads;
#   3. PostgreSQL (a server of its own in a temporary folder): three boards on one database, the
#      same submissions spread over them, one board killed with kill -9 halfway and restarted;
#   4. after each: every submission answered 202 is verified in the hall, none twice, and the
#      hall equals a re-verification of every stored replay from scratch (skywarden-board --check);
#   5. board reads again with ROWS verified runs stored.
# Prints submissions per second, verifications per core-second and the p50/p99 latency of POST
# and of GET /api/boards/... (docs/BOARD.md has the figures).
#   scripts/board-load.sh [BUILD_DIR]      COUNT=2000 CLIENTS=64 ROWS=100000 WORKERS=4
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
board="$build/src/app/skywarden-board"
sim="$build/src/app/skywarden-sim"
[[ -x "$board" && -x "$sim" ]] || { echo "board-load: build skywarden-board and skywarden-sim first" >&2; exit 1; }
count=${COUNT:-2000} clients=${CLIENTS:-64} rows=${ROWS:-100000} workers=${WORKERS:-4}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  [[ -n "${pgbin:-}" && -d "$work/pg" ]] && $as "$pgbin/pg_ctl" -D "$work/pg/data" -m immediate -w stop >/dev/null 2>&1 || true
  if [[ -n "${KEEP:-}" ]]; then echo "board-load: kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

# ---- 1. replays ------------------------------------------------------------------------------
mkdir -p "$work/replays"
make_one() {  # seed
  local d; d=$(mktemp -d -p "$work")
  printf '[common]\nlives_setting=1\ncontinue_setting=0\n' > "$d/save.ini"
  "$sim" --seed "$1" --save-dir "$d" --input tests/replays/gameover_continue.txt --frames 3600 \
         --record "$work/replays/$1.swr" >/dev/null
  rm -rf "$d"
}
export -f make_one; export sim work
seq 1 "$count" | xargs -P 6 -I{} bash -c 'make_one {}'
echo "board-load: $count replays of $(du -sh "$work/replays" | cut -f1)"

# ---- helpers ---------------------------------------------------------------------------------
wait_up() {  # port
  for _ in $(seq 1 200); do curl -sf "http://127.0.0.1:$1/healthz" >/dev/null && return 0; sleep 0.05; done
  echo "board-load: no board on port $1" >&2; tail -n 5 "$work"/*.log >&2; return 1
}
# Posts every replay, spread over the given ports; one line per submission: code, seconds, id.
post_all() {  # out_file ports...
  local out=$1; shift
  local ports=("$@")
  seq 1 "$count" | while read -r i; do echo "$i ${ports[$(( i % ${#ports[@]} ))]}"; done |
    xargs -P "$clients" -n 2 sh -c 'r=$(curl -s --max-time 30 -w " %{http_code} %{time_total}" \
        -H "Content-Type: application/octet-stream" -H "X-Player-Name: PILOT $(( $2 % 40 ))" \
        --data-binary @"$1/replays/$2.swr" "http://127.0.0.1:$3/api/runs") || r=" 000 0"
        printf "%s\n" "$(printf "%s" "$r" | tr -d "\n")"' sh "$work" |
    sed -n 's/^{"id":\([0-9]*\),"status":"[a-z]*"} \([0-9]*\) \(.*\)$/\2 \3 \1/p; s/^ 000 \(.*\)$/000 \1 -/p' > "$out"
}
# GETs of the boards from CLIENTS clients (one time a line in out_file), then the same from one
# client on one kept-alive connection (out_file.one), and the server's own handling times of the
# first lot, from its log (out_file.server).
get_boards() {  # out_file n port query log
  local before; before=$(wc -l < "$5")
  seq 1 "$2" | xargs -P "$clients" -I{} curl -s --max-time 30 -o /dev/null -w '%{http_code} %{time_total}\n' \
    "http://127.0.0.1:$3/api/boards/arcade-normal?$4" > "$1"
  tail -n +"$((before + 1))" "$5" | awk '$2 ~ /^\/api\/boards/ {sub("ms", "", $4); print 200, $4 / 1000}' > "$1.server"
  seq 1 1000 | sed "s|.*|-o /dev/null http://127.0.0.1:$3/api/boards/arcade-normal?$4|" |
    xargs curl -s --max-time 60 -w '%{http_code} %{time_total}\n' > "$1.one"
}
report_gets() {  # label out_file
  echo "board-load: $1: $(percentiles "$2") from $clients clients; one client: $(percentiles "$2.one"); in the server: $(percentiles "$2.server")"
}
percentiles() {  # file (lines "code seconds ..."): p50 and p99 in ms
  awk '{print $2 * 1000}' "$1" | sort -n | awk '{a[NR] = $1} END {
    printf "p50 %.2f ms, p99 %.2f ms (%d requests)", a[int(NR * 0.5 + 0.5)], a[int(NR * 0.99 + 0.5)], NR}'
}
drain() {  # port
  for _ in $(seq 1 1200); do
    [[ "$(curl -s "http://127.0.0.1:$1/healthz" | sed -n 's/.*"pending":\([0-9]*\).*/\1/p')" = 0 ]] && return 0
    sleep 0.25
  done
  echo "board-load: the queue did not drain" >&2; return 1
}
# Every id answered 202 is verified, none twice, and the hall agrees with a fresh re-run.
check_hall() {  # posts_file port label store_args...
  local posts=$1 port=$2 label=$3; shift 3
  local accepted ids verified=0
  accepted=$(awk '$1 == 202' "$posts" | wc -l)
  ids=$(awk '$1 == 202 {print $3}' "$posts" | sort -u | wc -l)
  for id in $(awk '$1 == 202 {print $3}' "$posts" | sort -u); do
    curl -s "http://127.0.0.1:$port/api/runs/$id" | grep -q '"status":"verified"' && verified=$((verified + 1))
  done
  echo "board-load: $label: $accepted answered 202, $ids distinct ids, $verified of them verified"
  [[ $accepted = "$count" || $label = *kill* ]] || echo "board-load: $label: $((count - accepted)) submissions were not accepted"
  [[ $ids = "$accepted" && $verified = "$ids" ]] || { echo "board-load: $label: FAILED" >&2; return 1; }
  "$board" "$@" --check | tail -1 | sed "s/^/board-load: $label: --check: /"
}
cpu_rate() {  # ports...: verifications per core-second, summed over the boards
  for p in "$@"; do curl -s "http://127.0.0.1:$p/healthz"; echo; done |
    sed -n 's/.*"verified_here":\([0-9]*\),"verify_cpu_seconds":\([0-9.e+-]*\).*/\1 \2/p' |
    awk '{n += $1; s += $2} END {printf "%d verifications in %.1f core-seconds: %.0f per core-second", n, s, n / s}'
}
seconds_since() { echo "$(date +%s.%N) $1" | awk '{printf "%.1f", $1 - $2}'; }

# ---- 2. SQLite -------------------------------------------------------------------------------
mkdir -p "$work/sqlite"
"$board" --data "$work/sqlite" --listen 127.0.0.1:18180 --workers "$workers" --rate 0 --max-pending 100000 \
  2>"$work/sqlite.log" & pids+=($!)
wait_up 18180
start=$(date +%s.%N)
post_all "$work/sqlite.posts" 18180
took=$(seconds_since "$start")
echo "board-load: SQLite: $count POSTs from $clients clients in $took s: $(awk -v n="$count" -v t="$took" 'BEGIN {printf "%.0f", n / t}')/s; POST $(percentiles "$work/sqlite.posts")"
drain 18180
echo "board-load: SQLite: $(cpu_rate 18180)"
get_boards "$work/sqlite.gets" 2000 18180 "limit=100" "$work/sqlite.log"
report_gets "SQLite: GET /api/boards (best of each name, limit 100)" "$work/sqlite.gets"
check_hall "$work/sqlite.posts" 18180 SQLite --data "$work/sqlite"
kill "${pids[-1]}"; wait "${pids[-1]}" || true

# ---- 3. PostgreSQL, three boards, one killed ---------------------------------------------------
pgbin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
[[ -x "$pgbin/initdb" ]] || { echo "board-load: no PostgreSQL server binaries: skipping PostgreSQL"; exit 0; }
as=""
mkdir -p "$work/pg"
if [[ $(id -u) = 0 ]]; then chown postgres "$work/pg"; chmod 755 "$work"; as="runuser -u postgres --"; fi
$as "$pgbin/initdb" -D "$work/pg/data" -A trust -U postgres -E UTF8 >/dev/null
$as "$pgbin/pg_ctl" -D "$work/pg/data" -l "$work/pg/log" -w -o "-k $work/pg -c listen_addresses='' -c max_connections=200" start >/dev/null
$as "$pgbin/createdb" -h "$work/pg" -U postgres hall
url="postgresql:///hall?host=$work/pg&user=postgres"
start_pg_board() {  # port
  "$board" --database "$url" --listen "127.0.0.1:$1" --workers "$workers" --rate 0 --max-pending 100000 --lease 10 \
    2>>"$work/pg-$1.log" & pids+=($!)
}
for port in 18181 18182 18183; do start_pg_board $port; done
victim=${pids[-1]}
for port in 18181 18182 18183; do wait_up $port; done
start=$(date +%s.%N)
post_all "$work/pg.posts" 18181 18182 18183 &
poster=$!
# Halfway through the submissions, the third board dies without a word and comes back.
for _ in $(seq 1 600); do
  [[ $(wc -l < "$work/pg.posts" 2>/dev/null || echo 0) -ge $((count / 2)) ]] && break
  sleep 0.05
done
kill -9 "$victim"
echo "board-load: PostgreSQL: kill -9 of one board after $(wc -l < "$work/pg.posts") submissions"
sleep 1
start_pg_board 18183
wait "$poster"
took=$(seconds_since "$start")
echo "board-load: PostgreSQL: $count POSTs over 3 boards from $clients clients in $took s: $(awk -v n="$count" -v t="$took" 'BEGIN {printf "%.0f", n / t}')/s; POST $(percentiles "$work/pg.posts")"
wait_up 18183
drain 18181
echo "board-load: PostgreSQL: $(cpu_rate 18181 18182 18183) (the killed board's own count is lost with it)"
get_boards "$work/pg.gets" 2000 18181 "limit=100" "$work/pg-18181.log"
report_gets "PostgreSQL: GET /api/boards (best of each name, limit 100)" "$work/pg.gets"
check_hall "$work/pg.posts" 18181 "PostgreSQL with a kill -9" --database "$url"
rowsindb=$($as "$pgbin/psql" -h "$work/pg" -U postgres -d hall -Atc "SELECT count(*), count(DISTINCT digest) FROM runs")
echo "board-load: PostgreSQL: runs stored, distinct replays: $rowsindb"

# ---- 5. reads with ROWS runs stored ------------------------------------------------------------
$as "$pgbin/psql" -q -h "$work/pg" -U postgres -d hall -c "
  INSERT INTO runs(digest, name, date, status, board, score, areas, steps, bytes)
  SELECT 'filler' || g, 'P' || (g % 20000), '2027-01-01 00:00:00', 'verified', 'arcade-normal', g % 99991, 3, 3000, ''
  FROM generate_series(1, $rows) g;
  INSERT INTO best(board, name, id, score)
  SELECT DISTINCT ON (name) board, name, id, score FROM runs WHERE digest LIKE 'filler%'
  ORDER BY name, score DESC, id ON CONFLICT DO NOTHING; ANALYZE;"
get_boards "$work/pg-big.gets" 2000 18181 "limit=100" "$work/pg-18181.log"
report_gets "PostgreSQL, $rows more runs: GET best of each name" "$work/pg-big.gets"
get_boards "$work/pg-big-all.gets" 2000 18181 "all=1&limit=100&offset=1000" "$work/pg-18181.log"
report_gets "PostgreSQL, $rows more runs: GET all=1 offset=1000" "$work/pg-big-all.gets"
for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
wait 2>/dev/null || true
pids=()
python3 - "$work/sqlite/board.sqlite3" "$rows" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1]); n = int(sys.argv[2])
db.executemany("INSERT INTO runs(digest, name, date, status, board, score, areas, steps) VALUES (?, ?, '2027-01-01 00:00:00', 'verified', 'arcade-normal', ?, 3, 3000)",
               (("filler%d" % g, "P%d" % (g % 20000), g % 99991) for g in range(1, n + 1)))
db.execute("INSERT OR IGNORE INTO best(board, name, id, score) SELECT board, name, id, max(score) FROM runs WHERE digest LIKE 'filler%' GROUP BY name")
db.commit(); db.execute("ANALYZE")
PY
"$board" --data "$work/sqlite" --listen 127.0.0.1:18180 --workers 0 2>"$work/sqlite-big.log" & pids+=($!)
wait_up 18180
get_boards "$work/sqlite-big.gets" 2000 18180 "limit=100" "$work/sqlite-big.log"
report_gets "SQLite, $rows more runs: GET best of each name" "$work/sqlite-big.gets"
get_boards "$work/sqlite-big-all.gets" 2000 18180 "all=1&limit=100&offset=1000" "$work/sqlite-big.log"
report_gets "SQLite, $rows more runs: GET all=1 offset=1000" "$work/sqlite-big-all.gets"

# Shared by the measuring scripts (sourced, not run): a home folder of its own for the program, a
# first start that sets it up as a new user's, the renderer to measure, and small statistics.
# Needs: ROOT, PROGRAM. The start-up About box waits for the user, so the measured starts skip it
# (QUIVERT_NO_STARTUP_ABOUT); everything else runs as for a user.

# Makes HOME_DIR with the sample bikes in BIKES_DIR and exports the program's folders.
measure_home() {
  HOME_DIR=$(mktemp -d)
  export HOME=$HOME_DIR XDG_CONFIG_HOME=$HOME_DIR/.config XDG_DATA_HOME=$HOME_DIR/.local/share
  export XDG_CACHE_HOME=$HOME_DIR/.cache XDG_RUNTIME_DIR=$HOME_DIR/run QT_QPA_PLATFORM=xcb
  export QUIVERT_NO_STARTUP_ABOUT=1
  mkdir -p "$XDG_RUNTIME_DIR" "$HOME_DIR/bikes" && chmod 700 "$XDG_RUNTIME_DIR"
  (cd "$HOME_DIR/bikes" && unzip -q "$ROOT/data/Bikes.zip")
  BIKES_DIR=$HOME_DIR/bikes
  SETTINGS=$XDG_CONFIG_HOME/Quivert/registry.ini
  LOG=$XDG_DATA_HOME/Quivert/quivert.log.txt
}

# A window manager, as on a desktop, when one is installed.
measure_window_manager() {
  if command -v openbox >/dev/null; then
    openbox >/dev/null 2>&1 &
    WM_PID=$!
    sleep 0.5
  fi
}

# Seconds (float) since the epoch.
now_s() { date +%s.%N; }

# Waits until the log holds COUNT lines matching PATTERN or the process ends; prints 1 when it does.
# Args: pid pattern count timeout_s
wait_log() {
  local pid=$1 pattern=$2 count=$3 limit=$4 t0
  t0=$(now_s)
  while :; do
    if [ -r "$LOG" ] && [ "$(grep -c -- "$pattern" "$LOG" 2>/dev/null)" -ge "$count" ]; then
      echo 1
      return
    fi
    kill -0 "$pid" 2>/dev/null || { echo 0; return; }
    [ "$(echo "$(now_s) - $t0 > $limit" | bc)" = 1 ] && { echo 0; return; }
    sleep 0.005
  done
}

# Ends the program as the system would (it saves its settings) and waits for it.
stop_program() {
  kill "$1" 2>/dev/null || true
  for _ in $(seq 1 200); do kill -0 "$1" 2>/dev/null || break; sleep 0.05; done
  kill -9 "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# A first start as a new user's, then the renderer chosen (raster or opengl) and nothing to reopen.
# Args: renderer
measure_first_start() {
  local mode=0 pid bike
  [ "$1" = opengl ] && mode=1
  bike=$(ls "$BIKES_DIR"/*.qvk | head -1)
  $CPUS "$PROGRAM" "$bike" >/dev/null 2>&1 &
  pid=$!
  [ "$(wait_log "$pid" "send launch status 100" 1 60)" = 1 ] || echo "first start did not finish its start-up" >&2
  sleep 1
  stop_program "$pid"
  python3 - "$SETTINGS" "$mode" <<'PY'
import sys
path, mode = sys.argv[1], sys.argv[2]
lines = open(path, encoding="utf-8").read().split("\n")
out = []
for l in lines:
    if l.startswith("Quivert2013\\OpenFiles\\") and not l.startswith("Quivert2013\\OpenFiles\\%25="):
        continue
    if l.startswith("Quivert2013\\Settings\\RenderMode="):
        l = "Quivert2013\\Settings\\RenderMode=" + mode
    out.append(l)
open(path, "w", encoding="utf-8").write("\n".join(out))
PY
  cp "$SETTINGS" "$HOME_DIR/settings.template"
}

# Median and 90th percentile (nearest rank) of the numbers on standard input, as "median p90".
median_p90() {
  sort -g | awk '{v[NR] = $1} END {
    if (NR == 0) { print "- -"; exit }
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    r = int(0.9 * NR + 0.999999); if (r < 1) r = 1
    printf "%.3f %.3f\n", m, v[r] }'
}

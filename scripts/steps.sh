# Sourced by scripts/test.sh: runs the steps of a run, in the foreground or in
# background lanes, records each one's wall time and result, and prints them
# as a table at the end, so the slowest step is plain to see.
#   steps_begin DIR          records go to DIR/steps.tsv, lane logs to DIR/<lane>.log
#   step NAME COMMAND...     runs the command (a program: in a shell function
#                            behind `||`, set -e would not hold) and answers its
#                            status; the run goes on, so independent steps still
#                            run and report
#   skip NAME WHY            records a step that cannot run
#   lane NAME FUNCTION       runs FUNCTION in the background, its output in its log
#   await NAME               waits for the lane; prints its log (in full when a
#                            step of it failed, else its last lines)
#   passed NAME              whether the step ran and passed
#   steps_end                prints the table; answers 1 when any step failed

steps_begin() {
  steps_dir=$1
  rm -rf "$steps_dir"
  mkdir -p "$steps_dir"
  : >"$steps_dir/steps.tsv"
  steps_start=$(date +%s)
  steps_lane=main
  steps_hz=$(getconf CLK_TCK)
  declare -gA steps_lanes=()
}

# The processor time (in clock ticks) of the waited-for children of this
# shell, into steps_ticks.
steps_cpu_ticks() {
  local stat
  read -r -a stat <"/proc/$BASHPID/stat"
  steps_ticks=$((stat[15] + stat[16]))
}

# One record: start offset, wall seconds, processor seconds, result, lane, name.
steps_record() {
  printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$(($2 - steps_start))" "$(($(date +%s) - $2))" \
    "$(((${3:-0} + steps_hz / 2) / steps_hz))" "$4" "$steps_lane" "$1" >>"$steps_dir/steps.tsv"
}

step() {
  local name=$1 start ticks_file ticks status=0
  shift
  printf '\n== %s\n' "$name"
  start=$(date +%s)
  # The command runs in a subshell of its own, whose waited-for children are
  # the command's alone: a lane that this shell reaps meanwhile is not counted.
  ticks_file=$steps_dir/ticks.$BASHPID
  (
    "$@" || status=$?
    steps_cpu_ticks
    echo "$steps_ticks" >"$ticks_file"
    exit "$status"
  ) || status=$?
  ticks=$(cat "$ticks_file" 2>/dev/null || echo 0)
  rm -f "$ticks_file"
  steps_record "$name" "$start" "$ticks" "$( ((status == 0)) && echo ok || echo "FAILED ($status)")"
  return "$status"
}

skip() {
  printf '\n== %s: skipped, %s\n' "$1" "$2"
  steps_record "$1 ($2)" "$(date +%s)" 0 skipped
}

lane() {
  local name=$1 function=$2
  # A process group of its own, so that stopping the lane stops all it runs.
  set -m
  (
    steps_lane=$name
    "$function"
  ) </dev/null >"$steps_dir/$name.log" 2>&1 &
  steps_lanes[$name]=$!
  set +m
}

await() {
  local name=$1
  printf '\n== waiting for %s\n' "$name"
  wait "${steps_lanes[$name]}" || true
  unset "steps_lanes[$name]"
  if awk -F'\t' -v lane="$name" '$5 == lane && $4 != "ok" { bad = 1 } END { exit !bad }' \
    "$steps_dir/steps.tsv"; then
    cat "$steps_dir/$name.log"
  else
    grep -v '^$' "$steps_dir/$name.log" | tail -n 5
  fi
}

passed() {
  awk -F'\t' -v name="$1" '$6 == name && $4 == "ok" { found = 1 } END { exit !found }' \
    "$steps_dir/steps.tsv"
}

# Ends the lanes still running (when the run stops early).
steps_stop_lanes() {
  local pid
  for pid in "${steps_lanes[@]}"; do kill -- "-$pid" 2>/dev/null || true; done
}

steps_end() {
  local total=$(($(date +%s) - steps_start))
  steps_cpu_ticks
  printf '\n== step times (lanes run side by side; processor: user + system of all its processes)\n'
  sort -s -n -k1,1 "$steps_dir/steps.tsv" | awk -F'\t' -v total="$total" \
    -v cpu="$((steps_ticks / steps_hz))" '
    function mmss(s) { return sprintf("%3d:%02d", int(s / 60), s % 60) }
    BEGIN { printf "%7s %7s %9s  %-8s %-12s %s\n", "start", "wall", "processor", "lane", "result", "step" }
    { printf "%7s %7s %9s  %-8s %-12s %s\n", mmss($1), mmss($2), mmss($3), $5, $4, $6 }
    $4 != "ok" { failed++ }
    END {
      printf "%7s %7s %9s  whole run, %s\n", "", mmss(total), mmss(cpu),
        failed ? failed " step(s) not passed" : "every step passed"
      exit failed > 0
    }'
}

# Shared by the bench scripts: one line per figure, beside its anchor and goal.
# figura NAME VALUE UNIT ANCHOR-NAME ANCHOR-VALUE GOAL-TEXT CONDITION
#   CONDITION is an awk expression over v (the figure) and a (the anchor), true when met.
#   Sets estado=1 when the goal is not met.
estado=${estado:-0}
figura() {
  local name=$1 v=$2 unit=$3 aname=$4 a=$5 goal=$6 cond=$7 verdict=ok
  if ! awk -v v="$v" -v a="$a" "BEGIN { exit !($cond) }"; then verdict=SHORT; estado=1; fi
  printf '  %-30s %10s %-5s | %-26s %10s | goal %-22s %s\n' "$name" "$v" "$unit" "$aname" "$a" "$goal" "$verdict"
}
# best_ms CMD...: the best wall time of 5 runs of a command, in milliseconds.
best_ms() {
  local best="" t0 t1 ms
  for _ in 1 2 3 4 5; do
    t0=$(date +%s%N)
    "$@" >/dev/null
    t1=$(date +%s%N)
    ms=$(( (t1 - t0) / 1000000 ))
    if [[ -z "$best" || $ms -lt $best ]]; then best=$ms; fi
  done
  echo "$best"
}

#!/usr/bin/env bash
# TCrypto against `openssl enc -aes-256-cbc` on the same machine in the same run, 64 MiB.
# Goal: TCrypto's throughput within 1.5x of OpenSSL's (ratio = OpenSSL / TCrypto <= 1.5).
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
prog="$build/bench/bench_crypto"
if [[ ! -x "$prog" ]]; then
  cmake --build "$build" --target bench_crypto >/dev/null
fi
command -v openssl >/dev/null || { echo "openssl not found"; exit 1; }

mib=64
passes=5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
head -c $((mib * 1024 * 1024)) /dev/urandom >"$work/plain"
key=$(head -c 32 /dev/urandom | od -An -tx1 | tr -d ' \n')
iv=$(head -c 16 /dev/urandom | od -An -tx1 | tr -d ' \n')
openssl enc -aes-256-cbc -K "$key" -iv "$iv" -nopad -in "$work/plain" -out "$work/enc"

# Best wall time of several runs of one openssl command, in seconds.
best_time() {
  local best="" t0 t1 dt
  for _ in $(seq "$passes"); do
    t0=$(date +%s%N)
    "$@"
    t1=$(date +%s%N)
    dt=$((t1 - t0))
    if [[ -z "$best" || $dt -lt $best ]]; then best=$dt; fi
  done
  echo "$best"
}
ns_enc=$(best_time openssl enc -aes-256-cbc -K "$key" -iv "$iv" -nopad -in "$work/plain" -out /dev/null)
ns_dec=$(best_time openssl enc -d -aes-256-cbc -K "$key" -iv "$iv" -nopad -in "$work/enc" -out /dev/null)

bytes=$((mib * 1024 * 1024))
ours=$("$prog" "$mib" "$passes")
t_enc=$(awk '$1 == "encipher" { print $2 }' <<<"$ours")
t_dec=$(awk '$1 == "decipher" { print $2 }' <<<"$ours")
o_enc=$(awk -v b="$bytes" -v ns="$ns_enc" 'BEGIN { printf "%.1f", b / (ns / 1e9) / 1e6 }')
o_dec=$(awk -v b="$bytes" -v ns="$ns_dec" 'BEGIN { printf "%.1f", b / (ns / 1e9) / 1e6 }')

status=0
report() {
  local what=$1 ours=$2 theirs=$3 ratio verdict
  ratio=$(awk -v a="$theirs" -v b="$ours" 'BEGIN { printf "%.2f", a / b }')
  if awk -v r="$ratio" 'BEGIN { exit !(r <= 1.5) }'; then verdict="ok"; else verdict="SLOWER THAN GOAL"; status=1; fi
  printf '%-9s TCrypto %9s MB/s   openssl %9s MB/s   ratio %5s (goal <= 1.50) %s\n' \
    "$what" "$ours" "$theirs" "$ratio" "$verdict"
}
echo "AES-256-CBC, $mib MiB, best of $passes"
report encipher "$t_enc" "$o_enc"
report decipher "$t_dec" "$o_dec"
exit $status

#!/usr/bin/env bash
# TCrypto over 64 MiB against `openssl speed -evp aes-256-cbc` (and -decrypt) at 8 KiB
# blocks, both measured in this run. Goals: encipher >= 0.9x, decipher >= 0.8x of OpenSSL.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib.sh"
prog="$build/bench/bench_crypto"
[[ -x "$prog" ]] || cmake --build "$build" --target bench_crypto >/dev/null
command -v openssl >/dev/null || { echo "openssl not found"; exit 1; }

# The last line reads "AES-256-CBC  851976.19k": thousands of bytes per second.
speed() {
  openssl speed "$@" -evp aes-256-cbc -bytes 8192 -seconds 1 2>/dev/null |
    awk '$1 == "AES-256-CBC" { v = $2; sub(/k$/, "", v); printf "%.1f", v / 1000 }'
}
mib=64
o_enc=$(speed)
o_dec=$(speed -decrypt)
ours=$("$prog" "$mib" 5)
t_enc=$(awk '$1 == "encipher" { print $2 }' <<<"$ours")
t_dec=$(awk '$1 == "decipher" { print $2 }' <<<"$ours")
echo "cipher: AES-256-CBC, $mib MiB, best of 5 (MB = 10^6 bytes)"
figura "encipher" "$t_enc" "MB/s" "openssl speed (8 KiB)" "$o_enc" ">= 0.9x anchor" "v >= 0.9 * a"
figura "decipher" "$t_dec" "MB/s" "openssl speed -decrypt" "$o_dec" ">= 0.8x anchor" "v >= 0.8 * a"
exit $estado

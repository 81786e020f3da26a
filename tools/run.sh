#!/usr/bin/env bash
# Starts the program from the build's program folder, with the agency stand-in on
# loopback when it has been built.
set -euo pipefail
build=${1:-build}
prog="$build/VORDA2018"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No hi ha cap pantalla (DISPLAY buit). Per provar-ho sense pantalla:"
  echo "  xvfb-run -a -s '-screen 0 1600x1000x24' make run"
  exit 1
fi
stub_pid=
if [[ -x "$build/tools/agency-stub" ]]; then
  export VORDA_CA_CERTS="$build/tools/agency-stub-demo.crt"
  "$build/tools/agency-stub" --port 8443 --demo --tls-auto "$build/tools" >"$build/agency-stub.log" 2>&1 &
  stub_pid=$!
  trap '[[ -n "$stub_pid" ]] && kill "$stub_pid" 2>/dev/null || true' EXIT
fi
if [[ -x "$prog/VORDA2018" ]]; then
  "$prog/VORDA2018"
else
  echo "El programa encara no s'ha construït: $prog/VORDA2018"
  exit 1
fi

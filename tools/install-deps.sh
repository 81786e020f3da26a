#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the program and the tests need.
# As root it installs what is missing; otherwise it prints the one line to run.
set -euo pipefail

packages=(
  cmake ninja-build g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl-dev qt6-translations-l10n
  libssl-dev zlib1g-dev libjpeg-dev
  libgtest-dev libgmock-dev libbenchmark-dev locales-all
  fonts-liberation fonts-dejavu-core
  qpdf poppler-utils zxing-cpp-tools tinyproxy
  clang libclang-rt-14-dev
  xvfb xauth xdotool openssl
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

if [[ $(id -u) -ne 0 ]]; then
  echo "Falten paquets. Executeu com a root:" >&2
  echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"

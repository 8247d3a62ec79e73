#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the run need.
# Does nothing when everything is already present.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config ccache zstd
  clang
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libminizip-dev liblzo2-dev libsqlite3-dev
  libsdl2-dev libx11-dev libfreetype-dev libjpeg62-turbo-dev libpng-dev libcairo2-dev libsodium-dev
  libquantlib0-dev
  xfonts-intl-chinese fonts-arphic-bsmi00lp fonts-arphic-uming fonts-arphic-ukai
  xvfb xdotool imagemagick xdg-utils
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep 'install ok installed' >/dev/null || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "installing: ${missing[*]}"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the run need: every
# program the scripts and the scripted runs call comes from one of these or
# from the base system (coreutils, grep, sed, mawk, findutils, diffutils,
# util-linux, tar, libc-bin's iconv and getconf). Packages named as
# arguments come as well (the fuzz scripts add clang, which the test command
# does not call: on a fresh machine it is a fifth of the install).
# Does nothing when everything is already present.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config ccache zstd
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libminizip-dev liblzo2-dev libsqlite3-dev
  libsdl2-dev libx11-dev libfreetype-dev libjpeg62-turbo-dev libpng-dev libcairo2-dev libsodium-dev
  libquantlib0-dev
  xfonts-intl-chinese fonts-arphic-bsmi00lp fonts-arphic-uming fonts-arphic-ukai
  xvfb xdotool imagemagick xdg-utils
  # The scripted runs read the stores with sqlite3 and the binary day logs
  # and group files with python3 (both named here: an install that brings
  # them only as another package's dependency may stop doing so).
  sqlite3 python3
  "$@"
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

#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need, when one is missing.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-pdf-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  libsqlite3-dev libxlsxwriter-dev zlib1g-dev libbenchmark-dev
  libpq-dev postgresql-15 postgresql-15-orafce postgresql-common
  xvfb xauth poppler-utils fonts-dejavu-core fonts-liberation2
  dpkg-dev man-db strace
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

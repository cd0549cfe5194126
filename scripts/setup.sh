#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Qelvo developers
#
# Installs every Debian package the project needs to build, run, test, fuzz and benchmark.
# Idempotent: packages already present are skipped; `apt-get update` runs at most once.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  # Qt 6: widgets, printing, the embedded help browser
  qt6-base-dev qt6-base-dev-tools qt6-webengine-dev qt6-webengine-dev-tools libgl-dev
  # lrelease and lupdate for the translated texts (the file chooser speaks Chinese)
  qt6-l10n-tools
  # workbook engine
  libzip-dev libexpat1-dev libgsf-1-dev zlib1g-dev
  # formulas saved without results (its headers need Boost's)
  libixion-dev libboost-dev
  # the desktop namespace of the file chooser: Trash, mounts, recent files, default applications
  libglib2.0-dev
  # tests (LibreOffice Calc opens what the writer makes)
  libgtest-dev libgmock-dev xvfb xauth poppler-utils openbox libxcb1-dev desktop-file-utils libreoffice-calc-nogui
  # fonts: CJK sans, a Kai-style face, a Latin sans, Carlito (Calibri's widths, for sheets)
  fonts-noto-cjk fonts-arphic-ukai fonts-dejavu-core fonts-crosextra-carlito fontconfig
  # fixture generators, reference reader and the benchmark peer (Debian's python3)
  python3 python3-openpyxl python3-xlrd python3-xlwt python3-odf
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"

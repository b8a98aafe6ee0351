#!/usr/bin/env bash
# Installs the Debian packages ぽるか needs to build, test and run, if missing.
# Usage: scripts/install-deps.sh [run|test|bench|package|soak]
set -euo pipefail

packages=(cmake ninja-build g++ qt6-base-dev libgl-dev qt6-translations-l10n)
# python3-icalendar, poppler-utils: the tests read the exported calendar and
# PDF back with programs of their own; the PDF's text needs a Japanese font.
# The shared folders of the tests (tests/fixtures/): a real SMB share on this
# computer, the server and two of the clients a Linux desktop reaches an
# office's shared drive with; a bindfs mount; another computer's clock.
smb=(samba smbnetfs gvfs-fuse gvfs-backends dbus-daemon libglib2.0-bin bindfs faketime)
case "${1:-test}" in
  run)   packages+=(fonts-noto-cjk) ;;
  test)  packages+=(desktop-file-utils appstream clang-format libbenchmark-dev ccache python3-icalendar poppler-utils fonts-noto-cjk "${smb[@]}") ;;
  package) packages+=(dpkg-dev file) ;;
  bench) packages+=(libbenchmark-dev "${smb[@]}") ;;
  soak)  packages+=("${smb[@]}") ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"

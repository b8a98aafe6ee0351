#!/usr/bin/env bash
# Two real copies of ぽるか on one data folder for SECONDS (default 60) with
# random commands and kills, then the files checked: commands done, items
# expected, lost, brought back, duplicated, memo faults. Three times: on a
# local folder; with the second copy reaching the folder through a bindfs
# mount (where file locks do not reach from one copy to the other); and on a
# real SMB share (tests/fixtures/shares.sh), each copy through an SMB session
# of its own. A phase that cannot run here says why. Not part of the test run.
#   scripts/soak.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
scripts/install-deps.sh soak
scripts/install-deps.sh test
cmake -S . -B build-test -G Ninja -DPORUKA_BUILD_TESTS=ON >/dev/null
cmake --build build-test -j"$(nproc)" --target main_window_copy_driver
driver=build-test/bin/main_window_copy_driver
export QT_QPA_PLATFORM=offscreen
status=0
python3 scripts/soak_two_copies.py "$driver" "$seconds" || status=1
if command -v bindfs >/dev/null; then
  python3 scripts/soak_two_copies.py "$driver" "$seconds" --bindfs || status=1
else
  echo "bindfs not available: the run through a mount is left out"
fi
share="$PWD/build-test/soak-shares"
bash tests/fixtures/shares.sh up "$share"
if [ -f "$share/env" ]; then
  python3 scripts/soak_two_copies.py "$driver" "$seconds" --smb "$share" || status=1
fi
bash tests/fixtures/shares.sh down "$share"
exit $status

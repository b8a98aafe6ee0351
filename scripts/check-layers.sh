#!/usr/bin/env bash
# Fails when a file of one layer includes a header of a layer above it. The
# layers each folder may include are those its library is given in its
# CMakeLists.txt (`poruka_layer(<target> <layers>...)`), the one place they are
# written. The compiler refuses an upward include in every file it compiles
# (each library sees only its layers' folders); this also covers a header
# that no compiled file includes yet. Usage: scripts/check-layers.sh [SRC_DIR]
set -euo pipefail
src="${1:-$(dirname "$0")/../src}"

declare -A allowed=() coreOnly=()
for cmake in "$src"/*/CMakeLists.txt; do
  layer=$(basename "$(dirname "$cmake")")
  # A layer that links neither Qt Gui nor Widgets may not reach them by a
  # module-qualified include either (the compiler sees the Qt root folder).
  grep -qE 'Qt6::(Widgets|Gui)' "$cmake" || coreOnly[$layer]=1
  while read -r layers; do
    allowed[$layer]="${allowed[$layer]:-} $layers"
  done < <(sed -nE 's/^[[:space:]]*poruka_layer\([a-z_]+ ([a-z_ ]+)\).*/\1/p' "$cmake")
done

status=0
for dir in "$src"/*/; do
  layer=$(basename "$dir")
  if [[ -z "${allowed[$layer]+set}" ]]; then
    echo "unknown layer: src/$layer (its CMakeLists.txt names no poruka_layer)"
    status=1
    continue
  fi
  while IFS=: read -r file line include; do
    target=$(sed -E 's/.*#include "([a-z_]+)\/.*/\1/' <<<"$include")
    if [[ " ${allowed[$layer]} " != *" $target "* ]]; then
      echo "src/${file#"$src"/}:$line: $layer may not include $target: $include"
      status=1
    fi
  done < <(grep -rnE '^#include "[a-z_]+/' "$dir" --include='*.h' --include='*.cpp' || true)
  if [[ -n "${coreOnly[$layer]+set}" ]]; then
    while IFS=: read -r file line include; do
      echo "src/${file#"$src"/}:$line: $layer is Qt Core only: $include"
      status=1
    done < <(grep -rnE '^#include <Qt(Widgets|Gui)/' "$dir" --include='*.h' --include='*.cpp' || true)
  fi
done
[[ $status -eq 0 ]] && echo "layers: no upward includes"
exit $status

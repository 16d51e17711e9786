#!/usr/bin/env bash
# Fails when code includes a header of a higher layer: the platform (Shared/)
# including game code, or the game's foundation including the session or a
# later subsystem. The layers and their folders are listed once, in
# cmake/layers.txt; code in a folder that is not listed there is refused too.
#
# Usage: scripts/check-layers.sh [source root]   (default: the repository)
set -euo pipefail

root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"
list=cmake/layers.txt

declare -a dirs=()
declare -A rank=() layer_of=()
declare -a layer_names=()
while read -r layer dir _; do
  [[ -z "${layer:-}" || "$layer" == \#* ]] && continue
  r=-1
  for i in "${!layer_names[@]}"; do [[ "${layer_names[$i]}" == "$layer" ]] && r=$i; done
  if (( r < 0 )); then layer_names+=("$layer"); r=$(( ${#layer_names[@]} - 1 )); fi
  dirs+=("$dir"); rank[$dir]=$r; layer_of[$dir]=$layer
done < "$list"

# Sets `found` to the listed folder that holds a path (the longest match),
# or "".
owner() {
  local d
  found=""
  for d in "${dirs[@]}"; do
    if [[ "$1" == "$d" || "$1" == "$d"/* ]] && (( ${#d} > ${#found} )); then found=$d; fi
  done
}

include_re='^[[:space:]]*#[[:space:]]*include[[:space:]]*(["<])([^">]+)[">]'
failures=0
while IFS= read -r -d '' file; do
  file=${file#./}
  owner "$file"
  from=$found
  here=${file%/*}
  if [[ -z "$from" ]]; then
    echo "$file: its folder is not listed in $list" >&2
    failures=$((failures + 1))
    continue
  fi
  while IFS=: read -r line text; do
    [[ "$text" =~ $include_re ]] || continue
    quote=${BASH_REMATCH[1]}
    inc=${BASH_REMATCH[2]}
    target=""
    # Quoted names are first looked up beside the including file.
    if [[ "$quote" == '"' && -f "$here/$inc" ]]; then
      target=$here/$inc
      [[ "$inc" == *..* ]] && target=$(realpath -m --relative-to=. "$target")
    else
      for base in Shared WindowsSources; do
        if [[ -f "$base/$inc" ]]; then target=$base/$inc; break; fi
      done
      if [[ -z "$target" && "$inc" == */* ]]; then
        # A header that does not exist (yet) still names its folder.
        first=${inc%%/*}
        for d in "${dirs[@]}"; do
          if [[ "${d#*/}" == "$first" ]]; then target=$d/${inc#*/}; break; fi
        done
      fi
      [[ -n "$target" && "$inc" == *..* ]] && target=$(realpath -m --relative-to=. "$target")
    fi
    [[ -z "$target" ]] && continue  # a system or library header
    owner "$target"
    to=$found
    [[ -z "$to" ]] && continue
    if (( rank[$to] > rank[$from] )); then
      echo "$file:$line: includes \"$inc\" ($to, ${layer_of[$to]} layer) from the ${layer_of[$from]} layer" >&2
      failures=$((failures + 1))
    fi
  done < <(grep -n -E '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(find Shared WindowsSources -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.c' -o -name '*.cpp' \
  -o -name '*.inc' -o -name '*.mm' \) -print0 | sort -z)

if (( failures > 0 )); then
  echo "Layer check failed: $failures finding(s) (layers and folders: $list)" >&2
  exit 1
fi
echo "Layer check: no include crosses a layer upward"

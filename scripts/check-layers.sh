#!/usr/bin/env bash
# Fails when code includes a header of a higher layer. The layers and their
# folders are listed once, lowest first, in cmake/layers.txt; code in a folder
# that is not listed there is refused too.
#
# - A header (.h, .hpp, .inc) never includes a header of a higher layer.
# - A source file (.cpp, .c, .mm) may, only when the pair of folders
#   "<from folder> <to folder>" is a line of cmake/layers-allow.txt, with the
#   reason. A line of that list that no include needs any more is refused, so
#   the list stays as short as the code needs.
#
# Usage: scripts/check-layers.sh [source root]   (default: the repository)
#
# One awk pass reads the lists, the names of every file and the include lines
# of the code, so the check costs well under a second.
set -euo pipefail

root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"
list=cmake/layers.txt
allow=cmake/layers-allow.txt

if [[ ! -f "$list" ]]; then
  echo "check-layers: no $list in $root" >&2
  exit 2
fi
allow_input=$allow
[[ -f "$allow" ]] || allow_input=/dev/null

roots=()
for d in Shared WindowsSources; do [[ -d "$d" ]] && roots+=("$d"); done

files=$(mktemp "${TMPDIR:-/tmp}/check-layers.XXXXXX")
trap 'rm -f "$files"' EXIT
if (( ${#roots[@]} > 0 )); then
  find "${roots[@]}" -type f -print | LC_ALL=C sort > "$files"
fi

# The include lines of every code file, as "file:line:text"; the file names
# come first, so a code file without any include is still checked for its
# folder.
code_re='\.(h|hpp|inc|c|cpp|mm)$'
{
  grep -E "$code_re" "$files" | sed 's/$/:0:/' || true
  grep -E "$code_re" "$files" | tr '\n' '\0' \
    | xargs -0 -r grep -n -H -E '^[[:space:]]*#[[:space:]]*include' /dev/null || true
} | LC_ALL=C awk -v list="$list" -v allow="$allow" -v files="$files" -v allow_input="$allow_input" '
function trim(s) { sub(/^[ \t\r]+/, "", s); sub(/[ \t\r]+$/, "", s); return s }

# The path with "." and ".." taken out (".." that climbs above the root stays).
function normal(p,    n, parts, out, k, i) {
  if (p !~ /(^|\/)\.\.?(\/|$)/) return p
  n = split(p, parts, "/"); k = 0
  for (i = 1; i <= n; i++) {
    if (parts[i] == "" || parts[i] == ".") continue
    if (parts[i] == ".." && k > 0 && out[k] != "..") { k--; continue }
    out[++k] = parts[i]
  }
  p = ""
  for (i = 1; i <= k; i++) p = p (i > 1 ? "/" : "") out[i]
  return p
}

# The listed folder that holds a path (the longest match), or "".
function owner(p) {
  while (p != "") {
    if (p in rank) return p
    if (p !~ /\//) return ""
    sub(/\/[^\/]*$/, "", p)
  }
  return ""
}

function exists(p,    r, l) {
  if (p in present) return 1
  if (p ~ /^(Shared|WindowsSources)\//) return 0
  # Outside the scanned folders (rare): ask the file system.
  r = (getline l < p); close(p)
  return r >= 0
}

function fail(msg) { print msg > "/dev/stderr"; failures++ }

BEGIN {
  nlayers = 0
  while ((getline line < list) > 0) {
    lineno++
    line = trim(line)
    if (line == "" || line ~ /^#/) continue
    # "<layer> <folder>", or "<layer> <folder>, <folder>, ..."
    layer = line; sub(/[ \t,].*/, "", layer)
    rest = substr(line, length(layer) + 1)
    sub(/#.*/, "", rest)
    gsub(/[ \t,]+/, " ", rest)
    n = split(trim(rest), parts, " ")
    if (n == 0) { fail(list ":" lineno ": a layer without a folder"); continue }
    if (!(layer in layer_rank)) layer_rank[layer] = nlayers++
    for (i = 1; i <= n; i++) {
      d = parts[i]; sub(/\/+$/, "", d)
      if (d in rank) { fail(list ":" lineno ": " d " is listed twice"); continue }
      rank[d] = layer_rank[layer]; layer_of[d] = layer
      name = d; sub(/^[^\/]*\//, "", name)
      # An include "<name>/..." names the listed folder <top>/<name>.
      if (!(name in named)) named[name] = d
    }
  }
  close(list)

  while ((getline line < allow_input) > 0) {
    allow_lineno++
    text = line; reason = ""
    if ((h = index(text, "#")) > 0) { reason = trim(substr(text, h + 1)); text = substr(text, 1, h - 1) }
    text = trim(text)
    if (text == "") continue
    where = allow ":" allow_lineno ": "
    n = split(text, parts, " ")
    if (n != 2) { fail(where "expected \"<from folder> <to folder>  # reason\""); continue }
    from = parts[1]; to = parts[2]; sub(/\/+$/, "", from); sub(/\/+$/, "", to)
    bad = 0
    if (!(from in rank)) { fail(where from " is not a folder of " list); bad = 1 }
    if (!(to in rank)) { fail(where to " is not a folder of " list); bad = 1 }
    if (reason == "") { fail(where "the line gives no reason (\"# why\")"); bad = 1 }
    if (bad) continue
    if (rank[to] <= rank[from]) {
      fail(where to " (" layer_of[to] " layer) is not above " from " (" layer_of[from] " layer): the line is not needed")
      continue
    }
    key = from " " to
    if (key in allowed) { fail(where "repeats line " allowed[key]); continue }
    allowed[key] = allow_lineno
  }

  while ((getline line < files) > 0) present[line] = 1
  close(files)

  include_re = "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]+[\">]"
}

{
  # "file:line:text"; file names hold no colon.
  file = $0; sub(/:.*/, "", file)
  rest = substr($0, length(file) + 2)
  lineno = rest; sub(/:.*/, "", lineno)
  text = substr(rest, length(lineno) + 2)
  if (file != current) {
    current = file
    from = owner(file)
    here = file; sub(/\/[^\/]*$/, "", here)
    header = (file ~ /\.(h|hpp|inc)$/)
    if (from == "" && !(file in refused)) {
      refused[file] = 1
      fail(file ": its folder is not listed in " list)
    }
  }
  if (from == "" || lineno == 0) next
  if (!match(text, include_re)) next
  quoted = substr(text, RSTART, RLENGTH)
  sub(/^[ \t]*#[ \t]*include[ \t]*/, "", quoted)
  quote = substr(quoted, 1, 1)
  inc = substr(quoted, 2, length(quoted) - 2)

  target = ""
  # Quoted names are first looked up beside the including file.
  if (quote == "\"" && exists(normal(here "/" inc))) {
    target = normal(here "/" inc)
  } else {
    if (normal("Shared/" inc) in present) target = normal("Shared/" inc)
    else if (normal("WindowsSources/" inc) in present) target = normal("WindowsSources/" inc)
    else if (inc ~ /\//) {
      # A header that does not exist (yet) still names its folder.
      first = inc; sub(/\/.*/, "", first)
      if (first in named) target = normal(named[first] "/" substr(inc, length(first) + 2))
    }
  }
  if (target == "") next  # a system or library header
  to = owner(target)
  if (to == "" || rank[to] <= rank[from]) next
  if (!header && ((from " " to) in allowed)) { used[from " " to] = 1; next }
  fail(file ":" lineno ": includes \"" inc "\" (" to ", " layer_of[to] " layer) from " from " (" layer_of[from] " layer)")
  upward++
}

END {
  for (key in allowed) {
    if (!(key in used)) {
      split(key, parts, " ")
      unused[allowed[key]] = allow ":" allowed[key] ": no source file of " parts[1] " includes a header of " parts[2] ": remove the line"
    }
  }
  for (i = 1; i <= allow_lineno; i++) if (i in unused) fail(unused[i])
  if (failures > 0) {
    if (upward > 0)
      print "A header never includes a header of a higher layer; a source file may, where its pair of folders is a line of " allow " with the reason." > "/dev/stderr"
    print "Layer check failed: " failures " finding(s) (layers and folders: " list ", allowed source includes: " allow ")" > "/dev/stderr"
    exit 1
  }
  print "Layer check: no include crosses a layer upward"
}
' -

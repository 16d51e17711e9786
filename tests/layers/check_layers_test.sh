#!/usr/bin/env bash
# scripts/check-layers.sh over a tiny tree of three layers (platform, low,
# high): each case adds a file or a line to the tree and expects the check to
# pass, or to fail naming the file, the line and both layers.
#
# Usage: check_layers_test.sh <path of check-layers.sh>
set -uo pipefail

check=$(realpath "${1:?usage: $0 <check-layers.sh>}")
work=$(mktemp -d "${TMPDIR:-/tmp}/check-layers-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0 cases=0

# The tree every case starts from: it passes.
base() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree/cmake" "$work/tree/Shared/Base" \
    "$work/tree/WindowsSources/low/sub" "$work/tree/WindowsSources/low/high" "$work/tree/WindowsSources/high"
  cd "$work/tree"
  cat > cmake/layers.txt <<'EOF'
# comment
platform Shared/Base
low      WindowsSources/low
high     WindowsSources/high
EOF
  cat > cmake/layers-allow.txt <<'EOF'
# <from folder> <to folder>  # reason
EOF
  echo '#pragma once' > Shared/Base/Base.h
  echo '#pragma once' > WindowsSources/low/Low.h
  echo '#pragma once' > WindowsSources/low/high/Beside.h
  echo '#pragma once' > WindowsSources/high/High.h
  printf '#include "Base/Base.h"\n#include <vector>\n' > WindowsSources/low/Low.cpp
  printf '#include "low/Low.h"\n#include "Base/Base.h"\n' > WindowsSources/high/High.cpp
}

# expect <name> <pass|fail> [text the output must hold]...
expect() {
  local name=$1 want=$2 out rc
  shift 2
  cases=$((cases + 1))
  out=$(bash "$check" "$work/tree" 2>&1)
  rc=$?
  if [[ $want == pass && $rc -ne 0 ]] || [[ $want == fail && $rc -eq 0 ]]; then
    echo "FAIL $name: expected to $want, exit $rc:"; echo "$out" | sed 's/^/    /'
    failed=$((failed + 1)); return
  fi
  for text in "$@"; do
    if ! grep -qF -- "$text" <<<"$out"; then
      echo "FAIL $name: output lacks: $text"; echo "$out" | sed 's/^/    /'
      failed=$((failed + 1)); return
    fi
  done
  echo "ok   $name"
}

base
expect "the base tree" pass

base
printf '#pragma once\n\n#include "high/High.h"\n' > WindowsSources/low/Low.h
echo 'WindowsSources/low WindowsSources/high  # allowed for sources only' >> cmake/layers-allow.txt
expect "a header including upward fails even when its pair is allowed" fail \
  'WindowsSources/low/Low.h:3: includes "high/High.h" (WindowsSources/high, high layer) from WindowsSources/low (low layer)'

base
printf '#include "low/Low.h"\n' > Shared/Base/Base.cpp
expect "a platform source including the game fails" fail \
  'Shared/Base/Base.cpp:1: includes "low/Low.h" (WindowsSources/low, low layer) from Shared/Base (platform layer)' \
  'Layer check failed: 1 finding(s)'

base
printf '// x\n#  include <high/High.h>\n' > WindowsSources/low/sub/Up.cpp
expect "a source in a sub-folder including upward fails" fail \
  'WindowsSources/low/sub/Up.cpp:2: includes "high/High.h" (WindowsSources/high, high layer) from WindowsSources/low (low layer)'

base
printf '#include "high/High.h"\n' > WindowsSources/low/Up.cpp
echo 'WindowsSources/low WindowsSources/high  # the low side draws through high' >> cmake/layers-allow.txt
expect "a source including upward passes when its pair is allowed" pass

base
echo 'WindowsSources/low WindowsSources/high  # nothing needs it' >> cmake/layers-allow.txt
expect "an allow line that no include uses fails" fail \
  'cmake/layers-allow.txt:2: no source file of WindowsSources/low includes a header of WindowsSources/high'

base
echo 'WindowsSources/low WindowsSources/high' >> cmake/layers-allow.txt
printf '#include "high/High.h"\n' > WindowsSources/low/Up.cpp
expect "an allow line without a reason fails" fail 'cmake/layers-allow.txt:2: the line gives no reason'

base
echo 'WindowsSources/low WindowsSources/elsewhere  # x' >> cmake/layers-allow.txt
expect "an allow line naming an unlisted folder fails" fail \
  'cmake/layers-allow.txt:2: WindowsSources/elsewhere is not a folder of cmake/layers.txt'

base
echo 'WindowsSources/high WindowsSources/low  # x' >> cmake/layers-allow.txt
expect "an allow line that is not upward fails" fail 'cmake/layers-allow.txt:2: WindowsSources/low (low layer) is not above'

base
printf '#include "high/Beside.h"\n#include "../low/Low.h"\n' > WindowsSources/low/Near.cpp
expect "quoted includes resolve beside the file first" pass

base
printf '#include "../../high/High.h"\n' > WindowsSources/low/sub/Climb.cpp
expect "an include climbing with .. resolves to its folder" fail \
  'WindowsSources/low/sub/Climb.cpp:1: includes "../../high/High.h" (WindowsSources/high, high layer)'

base
printf '#include "high/NotYet.h"\n' > WindowsSources/low/Early.cpp
expect "a header that does not exist yet still names its folder" fail \
  'WindowsSources/low/Early.cpp:1: includes "high/NotYet.h" (WindowsSources/high, high layer)'

base
mkdir -p WindowsSources/stray && echo '// x' > WindowsSources/stray/Stray.cpp
expect "code in an unlisted folder fails" fail 'WindowsSources/stray/Stray.cpp: its folder is not listed in cmake/layers.txt'

base
printf 'platform Shared/Base\nlow WindowsSources/low, WindowsSources/high\n' > cmake/layers.txt
printf '#include "high/High.h"\n' > WindowsSources/low/Up.cpp
expect "several folders on one line share their layer" pass

echo "$((cases - failed)) passed, $failed failed"
[[ $failed -eq 0 ]]

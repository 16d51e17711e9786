#!/usr/bin/env bash
# Runs every fuzz target in <bindir> for <seconds> each and fails on any
# crash, leak or sanitizer report.
#
#   scripts/run-fuzz.sh build/fuzz/bin 60
#
# Each target starts from its seed corpus fuzz/corpus/<target>/ when there is
# one; new inputs go to a temporary folder, never into the repository. A
# failing input is kept in that folder and its path printed.
set -u

if [ $# -ne 2 ]; then
  echo "usage: $0 <bindir> <seconds>" >&2
  exit 2
fi
bindir=$1
seconds=$2
repo=$(cd "$(dirname "$0")/.." && pwd)

shopt -s nullglob
targets=("$bindir"/fuzz_*)
if [ ${#targets[@]} -eq 0 ]; then
  echo "run-fuzz: no fuzz targets in $bindir" >&2
  exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/vt2-fuzz.XXXXXX")
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1:${UBSAN_OPTIONS:-}"

failed=0
for target in "${targets[@]}"; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="$work/$name/corpus"
  artifacts="$work/$name/artifacts/"
  mkdir -p "$corpus" "$artifacts"
  seeds=()
  if [ -d "$repo/fuzz/corpus/$name" ]; then
    seeds=("$repo/fuzz/corpus/$name")
  fi
  # Seeds the build makes with the project's own tools (binary samples).
  if [ -d "$bindir/../corpus/$name" ]; then
    seeds+=("$bindir/../corpus/$name")
  fi
  # Targets that read the script syntax share one dictionary of its words.
  dict=()
  case "$name" in
    fuzz_lexer|fuzz_parser|fuzz_country|fuzz_combat_record|fuzz_events|fuzz_personality|fuzz_buttons) [ -f "$repo/fuzz/script.dict" ] && dict=(-dict="$repo/fuzz/script.dict") ;;
  esac
  # The whole-game targets start the program anew for each input (seconds
  # each under the sanitizers). The program is made to start once in a
  # process: what a start keeps for the process's life (the unit pictures'
  # table, the loading bar of a start the fuzzer's run cut) would count as
  # leaks, so the leak check is off for them; the program's end is checked
  # for leaks by the tests that run it.
  leaks=()
  timeout=20
  asan=$ASAN_OPTIONS
  case "$name" in
    fuzz_scenario|fuzz_country_game) leaks=(-detect_leaks=0); timeout=120; asan="$ASAN_OPTIONS:detect_leaks=0" ;;
  esac
  log="$work/$name/log.txt"
  echo "run-fuzz: $name for ${seconds}s"
  ASAN_OPTIONS=$asan "$target" -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=4096 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$artifacts" "${dict[@]}" "${leaks[@]}" "$corpus" "${seeds[@]}" >"$log" 2>&1
  rc=$?
  if [ $rc -ne 0 ] || grep -qE "runtime error:|ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)" "$log"; then
    echo "run-fuzz: $name FAILED (exit $rc); log: $log" >&2
    tail -n 60 "$log" >&2
    for a in "$artifacts"*; do echo "run-fuzz: failing input: $a" >&2; done
    failed=1
  else
    grep -E "^stat::number_of_executed_units|^stat::new_units_added" "$log" | sed "s/^/run-fuzz: $name /"
  fi
done

if [ $failed -ne 0 ]; then
  echo "run-fuzz: failures found; inputs and logs kept in $work" >&2
  exit 1
fi
rm -rf "$work"
echo "run-fuzz: all targets passed"

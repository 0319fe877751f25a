#!/usr/bin/env bash
# The bash completion of zorv (packaging/linux/zorv.bash-completion), run as
# bash runs it on <Tab>. For each command line of the table below (the cursor
# at its end) it fills COMP_LINE, COMP_POINT, COMP_WORDS and COMP_CWORD the
# way bash 5 splits a line for completion: words at blanks, a run of "=" or ":"
# a word of its own ("interval=1" is "interval" "=" "1"), a quoted or
# backslash-escaped part kept in its word. It then calls the function that
# "complete -p zorv" names and compares COMPREPLY, sorted, with the expected
# words, and the options the function asked of compopt (nospace, filenames)
# with the expected ones.
# The loggers' ports come from a system root of the test's own
# (ZORV_SYSROOT), files for "-o" from a folder of its own.
# Usage: bash_completion_test.sh <completion file>
set -uo pipefail
completion="${1:?the completion file, packaging/linux/zorv.bash-completion}"
completion="$(cd "$(dirname "$completion")" && pwd)/$(basename "$completion")"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
root="$scratch/root with blank"
mkdir -p "$root/dev" "$scratch/work/results" "$scratch/work/runs"
: >"$root/dev/ttyUSB0"
: >"$root/dev/ttyUSB1"
: >"$root/dev/ttyS0"     # not a logger's port: never offered
: >"$scratch/work/run7.csv"
: >"$scratch/work/notes.txt"
export ZORV_SYSROOT="$root"
cd "$scratch/work" || exit 1

# shellcheck source=/dev/null
source "$completion" || { echo "FAIL: the completion does not load"; exit 1; }
registration="$(complete -p zorv 2>/dev/null)" || { echo "FAIL: no completion is registered for zorv"; exit 1; }
function_name="$(sed -n 's/.*-F \([^ ]*\) .*/\1/p' <<<"$registration")"
if [[ -z "$function_name" ]] || ! declare -F "$function_name" >/dev/null; then
  echo "FAIL: 'complete -p zorv' names no function: $registration"
  exit 1
fi

# compopt only works inside a completion bash started itself; this stand-in
# records what the function asks for.
asked=()
compopt() {
  while (($#)); do
    [[ "$1" == -o ]] && { asked+=("$2"); shift; }
    shift
  done
  return 0
}

# COMP_WORDS and COMP_CWORD for line $1, as bash splits it.
split_line() {
  local line=$1 i c word='' quote='' breaks=no
  COMP_WORDS=()
  for ((i = 0; i < ${#line}; i++)); do
    c=${line:i:1}
    if [[ -n "$quote" ]]; then
      word+=$c
      [[ "$c" == "$quote" ]] && quote=''
      continue
    fi
    case "$c" in
      ' ')
        [[ -n "$word" ]] && COMP_WORDS+=("$word")
        word='' breaks=no ;;
      '=' | ':')
        [[ $breaks == no && -n "$word" ]] && { COMP_WORDS+=("$word"); word=''; }
        word+=$c breaks=yes ;;
      *)
        [[ $breaks == yes ]] && { COMP_WORDS+=("$word"); word=''; }
        breaks=no
        if [[ "$c" == "\\" ]]; then word+=$c${line:i+1:1}; ((i++)); continue; fi
        [[ "$c" == [\"\'] ]] && quote=$c
        word+=$c ;;
    esac
  done
  COMP_WORDS+=("$word")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
}

complete_line() {
  local line=$1
  split_line "$line"
  COMP_LINE=$line
  COMP_POINT=${#line}
  COMP_WORDBREAKS=$' \t\n"\'><=;|&(:'
  COMPREPLY=()
  asked=()
  local cur=${COMP_WORDS[COMP_CWORD]} prev=''
  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
  "$function_name" zorv "$cur" "$prev"
}

ports="@ROOT@/dev/ttyUSB0 @ROOT@/dev/ttyUSB1"
commands="list status set new-start on sleep schedule download capture monitor firmware-update convert events report archive help"
names="interval= sampling= threshold= model= threshold-detect= buzzer= wait="
# line | expected replies | compopt options asked (empty: none)
cases=$(cat <<EOF
zorv |$commands|
zorv s|schedule set sleep status|
zorv -|--generic --help --timeout --version|
zorv --generic l|list|
zorv --timeout 30 s|schedule set sleep status|
zorv --timeout ||
zorv list -|--json --generic --help --timeout|
zorv status -|--all --json --generic --help --timeout|
zorv status ttyUSB0 -|--json --generic --help --timeout|
zorv status --all ||
zorv status |$ports|
zorv status tty|ttyUSB0 ttyUSB1|
zorv status ttyUSB0 ||
zorv status 12 ||
zorv set |$ports $names unit=|nospace
zorv set --all |$names|nospace
zorv set 7 int|interval=|nospace
zorv set 7 u|unit=|nospace
zorv set interval=|1sec 5sec 10sec 15sec 20sec 30sec 1min 2min 3min 4min 5min 10min 15min 20min 30min|
zorv set interval=1|1sec 10sec 15sec 1min 10min 15min|
zorv set interval=10M|10min|
zorv set buzzer=O|on off|
zorv set sampling=rE|Real\(32Hz\)|
zorv set 7 -|--force --from --generic --help --timeout|
zorv set -f -|--all --from --generic --help --timeout|
zorv set ttyUSB0 buzzer=o|on off|
zorv set threshold-detect=of|off|
zorv set model=0|00 02|
zorv set sampling=1m|1mTRC 1msec|
zorv set sampling=R|Real\(32Hz\)|
zorv set sampling=Real\(3|Real\(32Hz\)|
zorv set 'sampling=T|sampling=Trace(32Hz)|
zorv set wait=||
zorv set --all interval=10min s|sampling=|nospace
zorv set --timeout 5 interval=10min buzzer=on |$ports $names unit=|nospace
zorv download -|--all --force --format --generic --help --no-archive --report --timeout -o|
zorv download --all -|--force --format --generic --help --no-archive --report --timeout -o|
zorv download ttyUSB1 -|--force --format --generic --help --no-archive --report --timeout -o|
zorv download --all --report -|--force --format --generic --help --lang --no-archive --threshold --timeout -o|
zorv download --report --lang |ja en|
zorv download --report --threshold ||
zorv e|events|
zorv events -|--json --threshold --generic --help --timeout|
zorv events r|results run7.csv runs|filenames
zorv events run7.csv ||
zorv events --threshold 1.5 --json r|results run7.csv runs|filenames
zorv report -|--force --lang --threshold -o --generic --help --timeout|
zorv report r|results run7.csv runs|filenames
zorv report run7.csv -o r|results run7.csv runs|filenames
zorv report run7.csv --lang |ja en|
zorv download --format |logger analysis|
zorv download --format analysis -o r|results run7.csv runs|filenames
zorv convert -|--force --format --generic --help --timeout -o|
zorv convert r|results run7.csv runs|filenames
zorv convert run7.csv ||
zorv set --all --from r|results run7.csv runs|filenames
zorv capture -|--all --seconds -o --force --generic --help --timeout|
zorv capture --seconds 30 -o r|results run7.csv runs|filenames
zorv monitor ttyUSB0 -|--count --json --generic --help --timeout|
zorv set --from run7.csv -|--all --force --generic --help --timeout|
zorv download -o r|results run7.csv runs|filenames
zorv download --output r|results run7.csv runs|filenames
zorv download -f -|--all --format --generic --help --no-archive --report --timeout -o|
zorv download --all -o r|results runs|filenames
zorv download -o results |$ports|
zorv download --all --force ||
zorv schedule --yes |$ports|
zorv schedule 3 ||
zorv schedule "12/15 14:||
zorv firmware-update -|--generic --help --test-image --timeout --yes|
zorv firmware-update |$ports|
zorv new-start COM3 -|--generic --help --timeout --yes|
zorv new-start -y -|--all --generic --help --timeout|
zorv sleep --all ||
zorv on 07 ||
zorv help |$commands|
zorv help set ||
zorv archive |list show export note import sync|
zorv archive s|show sync|
zorv archive list -|--unit --since --until --note --json --generic --help --timeout|
zorv archive list --unit 7 --note ||
zorv archive list --unit 7 -|--since --until --note --json --generic --help --timeout|
zorv archive show 12 -|--json --generic --help --timeout|
zorv archive export 12 -|-o --force --format --generic --help --timeout|
zorv archive export 12 --format |csv analysis|
zorv archive export 12 -o r|results run7.csv runs|filenames
zorv archive import r|results run7.csv runs|filenames
zorv archive note 12 ||
zorv archive sync ||
EOF
)

# The words of $@, one a line, sorted, without repeats.
lines() { (($#)) && printf '%s\n' "$@" | LC_ALL=C sort -u; }

failures=0
count=0
while IFS='|' read -r line expected options; do
  [[ -z "$line" ]] && continue
  count=$((count + 1))
  read -ra words <<<"$expected"
  words=("${words[@]//@ROOT@/$root}")
  want="$(lines "${words[@]}")"
  read -ra words <<<"$options"
  want_options="$(lines "${words[@]}")"
  complete_line "$line"
  got="$(lines "${COMPREPLY[@]}")"
  got_options="$(lines "${asked[@]}")"
  if [[ "$got" != "$want" || "$got_options" != "$want_options" ]]; then
    echo "FAIL: '$line'"
    echo "  expected: [${want//$'\n'/ }] options [${want_options//$'\n'/ }]"
    echo "  got:      [${got//$'\n'/ }] options [${got_options//$'\n'/ }]"
    failures=$((failures + 1))
  fi
done <<<"$cases"

if ((failures)); then
  echo "$failures of $count completion cases failed"
  exit 1
fi
echo "all $count completion cases pass"

#!/bin/bash
# The shell completions against the program: each shell's completion of
# --screen=, --format= and the options offers exactly the words the program
# takes, as its own usage errors and --help name them.
#
# usage: check_completions.sh bash|zsh|fish COMPLETIONS_DIR CODAVERT
# Exits 77 (skipped) where the shell, or bash's completion library, is not
# installed.
set -u
shell=$1 dir=$2 program=$3
here=$(dirname "$0")
bash_completion=${BASH_COMPLETION_SCRIPT:-/usr/share/bash-completion/bash_completion}

command -v "$shell" >/dev/null || { echo "$shell is not installed"; exit 77; }
if [ "$shell" = bash ] && [ ! -r "$bash_completion" ]; then
  echo "bash-completion is not installed"
  exit 77
fi

# The words inside "(the screens: ...)" of a usage error.
listed() { sed -n 's/.*(the [a-z]*: \(.*\))$/\1/p' | tr ' ' '\n'; }
screens=$("$program" --screen=bogus 2>&1 | listed | sort -u)
formats=$({ "$program" --format=bogus 65 2>&1 | listed;
            "$program" --screen=main --format=bogus 2>&1 | listed; } | sort -u)
options=$("$program" --help | sed -n '/^Options:/,/^$/p' | grep -o -- '--[a-z-]*' | sort -u)
[ -n "$screens" ] && [ -n "$formats" ] && [ -n "$options" ] || {
  echo "could not read the screens, formats and options from $program"
  exit 1
}

# The words the shell offers for LINE (the cursor at its end), one a line.
complete_line() {
  case $shell in
    bash)
      bash --norc --noprofile -c '
        source "$1" && source "$2/codavert" || exit 1
        line=$3
        # The words as readline splits them: at blanks, and "=" a word of
        # its own (COMP_WORDBREAKS); a line ending in a blank or "=" has an
        # empty word last.
        COMP_WORDS=() word=""
        for ((i = 0; i < ${#line}; i++)); do
          c=${line:i:1}
          if [ "$c" = " " ]; then
            [ -n "$word" ] && COMP_WORDS+=("$word")
            word=""
          elif [ "$c" = "=" ]; then
            [ -n "$word" ] && COMP_WORDS+=("$word")
            COMP_WORDS+=("=")
            word=""
          else
            word+=$c
          fi
        done
        [ -n "$word" ] || [ "${line: -1}" = " " ] && COMP_WORDS+=("$word")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        COMP_LINE=$line COMP_POINT=${#line}
        _codavert codavert "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        printf "%s\n" "${COMPREPLY[@]}"' _ "$bash_completion" "$dir" "$1"
      ;;
    zsh)
      zsh -f "$here/zsh_complete.zsh" "$dir" "$1"
      ;;
    fish)
      fish --no-config -c 'source $argv[1]/codavert.fish; complete -C $argv[2]' "$dir" "$1" |
        cut -f1 | sed 's/^--[a-z-]*=//'
      ;;
  esac | sed 's/=$//' | sed '/^$/d' | sort -u
}

failures=0
expect() {  # LINE WANTED [A WORD ALSO ALLOWED]
  local got
  got=$(complete_line "$1" | grep -vxF -- "${3:-}")
  if [ "$got" != "$2" ]; then
    echo "$shell completes '$1' with:"
    echo "${got:-(nothing)}" | sed 's/^/  /'
    echo "instead of:"
    echo "${2:-(nothing)}" | sed 's/^/  /'
    failures=$((failures + 1))
  fi
}

expect "codavert --screen=" "$screens"
expect "codavert --screen=he" "$(grep '^he' <<<"$screens")"
expect "codavert --format=" "$formats"
expect "codavert 65 --format " "$formats"
expect "codavert --format=t" "$(grep '^t' <<<"$formats")"
expect "codavert --" "$options"
# Free text: no word, no file (zsh may offer the option itself again).
expect "codavert --string=" "" --string

[ "$failures" = 0 ] && echo "$shell: the completions offer what the program takes"
[ "$failures" = 0 ]

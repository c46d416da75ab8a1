# Prints the words zsh's completion offers for a command line, one a line:
# an interactive zsh on a pseudo-terminal (zpty) loads the completions of
# DIR, is sent the line and a Tab, and reports every match its completion
# functions add.
#
# usage: zsh -f zsh_complete.zsh DIR LINE
zmodload zsh/zpty
zpty z zsh -f -i
zpty -w z "PROMPT='' RPROMPT=''; fpath=($1 \$fpath); autoload -Uz compinit; compinit -u -D"
# Each match is printed on a line of its own, after a marker, instead of
# being added.
zpty -w z 'compadd() { local -a hits; builtin compadd -O hits "$@"; print -rl -- "" "<m>"${^hits}; }'
zpty -w -n z "$2"$'\t'
# The completion's output comes while zsh works; Ctrl+C then drops the line.
sleep 1.5
zpty -w -n z $'\x03'
zpty -w z "print '<''done>'"
out=""
for (( n = 0; n < 400; n++ )); do
  if zpty -rt z chunk; then
    out+=$chunk
    [[ $chunk == *'<done>'* && $chunk != *"'<''done>'"* ]] && break
  else
    sleep 0.05
  fi
done
zpty -d z
print -r -- "$out" | tr -d '\r' | grep -a '^<m>' | sed 's/^<m>//' | sort -u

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
# What zsh writes is read until it has been quiet for two seconds (at most
# 20 seconds): the matches come at once after the Tab.
out="" quiet=0
for (( n = 0; n < 400 && quiet < 40; n++ )); do
  if zpty -rt z chunk; then
    out+=$chunk quiet=0
  else
    (( quiet++ ))
    sleep 0.05
  fi
done
zpty -d z
print -r -- "$out" | tr -d '\r' | grep -a '^<m>' | sed 's/^<m>//' | sort -u

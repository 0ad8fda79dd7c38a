#!/usr/bin/env bash
# Runs a program that prints cases (the case host, or dsyev_cases) and writes
# what it prints to OUTPUT.  With "wine" the program is a Windows program run
# under Wine (in the WINEPREFIX of the environment), every argument that is
# an absolute path given as Wine's Z: path.
# usage: run_cases.sh linux|wine OUTPUT PROGRAM ARGUMENT...
set -euo pipefail
how=$1 output=$2 program=$3
shift 3
mkdir -p "$(dirname "$output")"
rm -f "$output"
if [ "$how" = wine ]; then
  arguments=()
  for a in "$@"; do
    if [[ "$a" == /* ]]; then a=$(realpath "$a"); a="Z:${a//\//\\}"; fi
    arguments+=("$a")
  done
  wine "$program" "${arguments[@]}" > "$output.part"
else
  "$program" "$@" > "$output.part"
fi
mv "$output.part" "$output"
echo "$(grep -c '^[^ ]' "$output") cases, $(grep -c '^ ' "$output") outputs in $output"

#!/usr/bin/env bash
# Runs the case host on every function's cases and writes what it prints to
# OUTPUT.  With "wine" the host is a Windows program run under Wine (in the
# WINEPREFIX of the environment), its folders given as Wine's Z: paths.
# usage: run_cases.sh linux|wine OUTPUT HOST MODULE_FOLDER SUFFIX CASE_FOLDER NAME...
set -euo pipefail
how=$1 output=$2 host=$3 modules=$4 suffix=$5 cases=$6
shift 6
mkdir -p "$(dirname "$output")"
rm -f "$output"
if [ "$how" = wine ]; then
  windows_path() { local p; p=$(realpath "$1"); echo "Z:${p//\//\\}"; }
  wine "$host" "$(windows_path "$modules")" "$suffix" "$(windows_path "$cases")" "$@" > "$output.part"
else
  "$host" "$modules" "$suffix" "$cases" "$@" > "$output.part"
fi
mv "$output.part" "$output"
echo "$(grep -c '^[^ ]' "$output") cases, $(grep -c '^ ' "$output") outputs in $output"

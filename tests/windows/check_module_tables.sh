#!/usr/bin/env bash
# Checks the export and import tables of one Windows module (objdump -p):
#   - exactly one export, MEXFUNCTION;
#   - imports only from libmx.dll, libmwlapack.dll (when the function calls
#     DSYEV, and then it must) and Windows' own DLLs (KERNEL32.dll,
#     msvcrt.dll, api-ms-win-*), never from a MinGW runtime DLL;
#   - from libmx.dll only names of our libmx.def, undecorated: the 700 size
#     names, or in the x86-64 build of a function that reads sizes at pointer
#     width the 730 names (MXCREATEDOUBLEMATRIX700 and MXCREATEDOUBLESCALAR
#     serve both);
#   - from libmwlapack.dll only the DSYEV entry.
# usage: check_module_tables.sh OBJDUMP MODULE LIBMX_DEF SIZES(700|730) DSYEV_NAME|-
set -euo pipefail
objdump=$1 module=$2 libmx_def=$3 sizes=$4 dsyev=$5

tables=$("$objdump" -p "$module")
failures=()

# The export names: the lines after "[Ordinal/Name Pointer] Table" up to a blank line.
mapfile -t exports < <(awk '/^\[Ordinal\/Name Pointer\] Table/ {on = 1; next}
                            on && /^[[:space:]]*$/ {on = 0}
                            on {print $NF}' <<<"$tables")
if [ "${#exports[@]}" -ne 1 ] || [ "${exports[0]:-}" != MEXFUNCTION ]; then
  failures+=("exports ${exports[*]:-nothing}, not MEXFUNCTION alone")
fi

# "dll name" pairs of the import tables.
mapfile -t imports < <(awk '/DLL Name:/ {dll = $3; print dll " -"; next}
                            dll != "" && /^[[:space:]]*$/ {dll = ""}
                            dll != "" && $1 ~ /^[0-9a-f]+$/ && NF >= 3 {print dll " " $3}' <<<"$tables")

mapfile -t mx_names < <(sed -e 's/;.*//' "$libmx_def" | awk 'p && NF {print $1} /^EXPORTS/ {p = 1}')
is_mx_name() { local n; for n in "${mx_names[@]}"; do [ "$n" = "$1" ] && return 0; done; return 1; }

uses_lapack=no
for pair in "${imports[@]}"; do
  dll=${pair% *} name=${pair#* }
  lower=$(tr '[:upper:]' '[:lower:]' <<<"$dll")
  case "$lower" in
    libgcc_s*|libstdc++*|libquadmath*|libwinpthread*)
      failures+=("imports the MinGW runtime $dll") ;;
    libmx.dll)
      [ "$name" = - ] && continue
      if ! is_mx_name "$name"; then
        failures+=("imports $name from libmx.dll, which is not one of our MX names")
      elif [ "$sizes" = 700 ] && [[ "$name" == *730 ]]; then
        failures+=("imports the pointer-width name $name; this build reads sizes through the 700 names")
      elif [ "$sizes" = 730 ] && [[ "$name" == *700 ]] && [ "$name" != MXCREATEDOUBLEMATRIX700 ]; then
        failures+=("imports the 32-bit name $name; this build reads sizes through the 730 names")
      fi ;;
    libmwlapack.dll)
      [ "$name" = - ] && continue
      uses_lapack=yes
      if [ "$dsyev" = - ]; then
        failures+=("imports $name from libmwlapack.dll, but the function does not call DSYEV")
      elif [ "$name" != "$dsyev" ]; then
        failures+=("imports $name from libmwlapack.dll instead of $dsyev")
      fi ;;
    kernel32.dll|msvcrt.dll|api-ms-win-*) ;;
    *)
      [ "$name" = - ] && failures+=("imports from $dll, which is neither MATLAB's nor Windows' own") ;;
  esac
done
if [ "$dsyev" != - ] && [ "$uses_lapack" = no ]; then
  failures+=("does not import $dsyev from libmwlapack.dll")
fi

if [ "${#failures[@]}" -ne 0 ]; then
  for failure in "${failures[@]}"; do echo "$module: $failure" >&2; done
  exit 1
fi
echo "$module: exports MEXFUNCTION alone; imports $(awk '/DLL Name:/ {printf "%s ", $3}' <<<"$tables")"

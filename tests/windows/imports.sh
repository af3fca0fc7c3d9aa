#!/usr/bin/env bash
# Checks that Windows executables import only the system's own DLLs, so that each runs alone,
# with no MinGW runtime (libstdc++, libgcc, winpthread) beside it; with --late, that none imports
# the DLLs listed (comma-separated), which are to be loaded at their first use.
# Usage: imports.sh OBJDUMP [--late DLL,...] EXE...
set -euo pipefail
OBJDUMP=$1
shift
LATE=
if [ "${1:-}" = --late ]; then
  LATE=",${2,,},"
  shift 2
fi
# The DLLs of every Windows installation; the C runtime is msvcrt or the universal CRT's.
SYSTEM='^(kernel32|user32|gdi32|advapi32|shell32|shlwapi|ole32|oleaut32|oleacc|comctl32|comdlg32|uxtheme|dwmapi|shcore|winmm|imm32|version|ws2_32|bcrypt|msvcrt|ucrtbase|api-ms-win-[a-z0-9-]+)\.dll$'
bad=0
for exe in "$@"; do
  mapfile -t dlls < <("$OBJDUMP" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
  if ((${#dlls[@]} == 0)); then
    echo "$exe: no imports found" >&2
    bad=1
  fi
  for dll in "${dlls[@]}"; do
    if ! [[ ${dll,,} =~ $SYSTEM ]]; then
      echo "$exe imports $dll, which is no system DLL" >&2
      bad=1
    fi
    if [[ $LATE == *",${dll,,},"* ]]; then
      echo "$exe imports $dll at its start, where it is to be loaded at its first use" >&2
      bad=1
    fi
  done
  echo "$(basename "$exe"): ${dlls[*]}"
done
exit $bad

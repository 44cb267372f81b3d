#!/usr/bin/env bash
# Runs a test suite built for Windows under wine (scripts/windows.sh sets up
# the prefix and the DLL path). QTest under wine writes nothing to the
# console, so the results go to a file beside the suite and are printed.
#   wine_prueba.sh <suite.exe> [args...]
set -uo pipefail
suite=$1
shift
resultados="${suite%.exe}.txt"
rm -f "$resultados"
wine "$suite" -o "$resultados,txt" "$@"
rc=$?
if [[ -s $resultados ]]; then
  tr -d '\r' <"$resultados"
else
  echo "$(basename "$suite"): no results (exit code $rc)"
  [[ $rc -eq 0 ]] && rc=1
fi
exit $rc

# Waiting for a condition in the desktop and wine checks, sourced by them:
#   esperar <seconds> <what it waits for> <command> [args...]
# runs the command until it succeeds, a tenth of a second apart; after the
# limit it says what it waited for, and how long, and returns 1. The limits
# are for a loaded machine, where a window manager or wine's server may take
# many times as long as on a quiet one.
esperar() {
  local limite=$1 que=$2
  shift 2
  local hasta=$((SECONDS + limite))
  until "$@"; do
    if ((SECONDS >= hasta)); then
      echo "waited ${limite} s for ${que}, in vain" >&2
      return 1
    fi
    sleep 0.1
  done
}

# esperar_wine <after what>: waits for wine's server to end, once the last
# program of the prefix has ended and its files and locks are released.
esperar_wine() {
  timeout 180 wineserver -w && return 0
  echo "waited 180 s for wine's server to end after $1, in vain" >&2
  return 1
}

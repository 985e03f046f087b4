#!/usr/bin/env bash
# Serves the web build (build/web/dist) to browsers on this machine or, with --host, the network.
# usage: frontends/web/serve.sh [--host HOST] [--port PORT] [--dir DIST]
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
host=127.0.0.1
port=8080
dist="$root/build/web/dist"

while [[ $# -gt 0 ]]; do
  case "$1" in
    --host) host="${2:?--host needs an address}"; shift 2 ;;
    --port) port="${2:?--port needs a number}"; shift 2 ;;
    --dir) dist="${2:?--dir needs a folder}"; shift 2 ;;
    -h|--help) sed -n '2,3p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "serve.sh: unknown option '$1'" >&2; exit 2 ;;
  esac
done

if ! [[ "$port" =~ ^[0-9]+$ ]] || (( port < 1 || port > 65535 )); then
  echo "serve.sh: --port wants a number from 1 to 65535" >&2
  exit 2
fi
if [[ ! -f "$dist/index.html" || ! -f "$dist/game.wasm" ]]; then
  echo "serve.sh: no web build in $dist (build it: cmake --preset web && cmake --build --preset web)" >&2
  exit 1
fi

shown="$host"
[[ "$host" == *:* ]] && shown="[$host]"
echo "Estrellas: http://$shown:$port/  (Ctrl+C stops)"
cd "$dist"
exec python3 -m http.server --bind "$host" "$port"

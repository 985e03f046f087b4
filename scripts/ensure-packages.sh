#!/usr/bin/env bash
# ensure-packages.sh PACKAGE...: installs the Debian packages that are missing, quietly.
# Does nothing when all are present; uses sudo when not run as root.
set -euo pipefail
missing=()
for pkg in "$@"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
if [[ $(id -u) -ne 0 ]]; then
  if command -v sudo >/dev/null 2>&1; then sudo=(sudo); else
    echo "estrellas: these Debian packages are missing and I am not root: ${missing[*]}" >&2
    echo "estrellas: install them with: apt-get install ${missing[*]}" >&2
    exit 1
  fi
fi
echo "estrellas: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq >/dev/null
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null

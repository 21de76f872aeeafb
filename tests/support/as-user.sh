#!/usr/bin/env bash
# Runs a command as it is, or, as root (to whom no permission is denied, so
# checks of denied permissions mean nothing), as the unprivileged user nobody
# in a temporary folder of its own. Exits 77 (skipped) where root cannot
# become that user.
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then exec "$@"; fi
user=nobody
if ! command -v setpriv >/dev/null || ! setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups true 2>/dev/null; then
  echo "as-user.sh: cannot run as $user here" >&2
  exit 77
fi
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
chown "$user" "$tmp"
TMPDIR="$tmp" setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups --reset-env -- \
  env TMPDIR="$tmp" "$@"

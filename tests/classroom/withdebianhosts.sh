#!/bin/sh
# Runs a program where localhost is ::1 before 127.0.0.1, as on a standard Debian install, in a
# mount namespace of its own: the machine's hosts file stays as it is.
set -eu
hosts=$(mktemp)
trap 'rm -f "$hosts"' EXIT
printf '::1\tlocalhost ip6-localhost ip6-loopback\n127.0.0.1\tlocalhost\n' >"$hosts"
user=
[ "$(id -u)" -eq 0 ] || user=--map-root-user
unshare --mount $user sh -c '
    mount --bind "$1" /etc/hosts
    if ! getent ahosts localhost | head -n 1 | grep -q "^::1"; then
        echo "withdebianhosts: localhost is not ::1 first in the namespace" >&2
        exit 1
    fi
    shift
    exec "$@"' sh "$hosts" "$@"

#!/usr/bin/env bash
# Inside a D-Bus session of its own: gvfs's daemon and FUSE bridge, and the
# share mounted for the user smb_fixture.sh made. Runs until killed.
#   gvfs_session.sh XDG_RUNTIME_DIR PASSWORD HOST
set -u
export XDG_RUNTIME_DIR="$1"
/usr/libexec/gvfsd --replace &
sleep 1
/usr/libexec/gvfsd-fuse "$XDG_RUNTIME_DIR/gvfs" -f &
sleep 1
# gio asks for the domain, then the password.
printf 'WORKGROUP\n%s\n' "$2" | gio mount "smb://$(id -un)@$3/data"
wait

#!/usr/bin/env bash
# A real SMB share for the tests and benchmarks: Debian's samba serving one
# folder on 127.0.0.1 with a configuration, state and user of its own, reached
# through smbnetfs twice (two SMB sessions, as two computers reach one share)
# and, where the GNOME desktop's gvfs can run, once through gvfs.
#
#   smb_fixture.sh up DIR      start it; DIR/env then names the folders:
#                                server=<the shared folder on this disk>
#                                a=<the share through smbnetfs, session A>
#                                b=<the same through smbnetfs, session B>
#                                gvfs=<the same through gvfs> (when it runs)
#   smb_fixture.sh down DIR    stop all of it and remove DIR
#
# With SMB_DELAY_MS=n the mounts reach the server through a relay on
# 127.0.0.2 that holds each chunk n ms each way, as a slow link would.
# Where it cannot run here (no FUSE, samba or smbnetfs missing, not root for
# port 445) `up` writes the reason to DIR/skip and succeeds: the tests that
# need the share then say why they are skipped.
set -uo pipefail
cmd="${1:-}"
dir="${2:-}"
[ -n "$cmd" ] && [ -n "$dir" ] || { echo "usage: $0 up|down DIR" >&2; exit 2; }
here="$(cd "$(dirname "$0")" && pwd)"

stop_all() {
  [ -d "$dir" ] || return 0
  # Lazily, whether or not a mount still answers: a FUSE mount whose daemon
  # has gone leaves its folder unusable until it is unmounted.
  for m in "$dir"/mnt-* "$dir"/xdg/gvfs; do
    [ -d "$m" ] && fusermount -u -z "$m" 2>/dev/null
  done
  [ -f "$dir/gvfs.pid" ] && kill -- "-$(cat "$dir/gvfs.pid")" 2>/dev/null
  [ -f "$dir/relay.pid" ] && kill "$(cat "$dir/relay.pid")" 2>/dev/null
  if [ -f "$dir/smbd.pid" ]; then
    pid="$(cat "$dir/smbd.pid")"
    kill "$pid" 2>/dev/null
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null
  fi
  for m in "$dir"/mnt-* "$dir"/xdg/gvfs; do
    [ -d "$m" ] && fusermount -u -z "$m" 2>/dev/null
  done
  rm -rf "$dir"
}

skip() {
  mkdir -p "$dir"
  echo "$*" > "$dir/skip"
  echo "SMB fixture not started: $*"
  exit 0
}

wait_for() {   # seconds, command...
  local t="$1"; shift
  for _ in $(seq $((t * 10))); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  return 1
}

if [ "$cmd" = down ]; then
  stop_all
  exit 0
fi
[ "$cmd" = up ] || { echo "usage: $0 up|down DIR" >&2; exit 2; }

stop_all
mkdir -p "$dir"
dir="$(cd "$dir" && pwd)"
for p in smbd smbpasswd smbnetfs fusermount; do
  command -v "$p" >/dev/null || skip "$p is not installed (scripts/install-deps.sh test installs it)"
done
[ "$(id -u)" -eq 0 ] || skip "serving SMB on port 445 needs root"
[ -c /dev/fuse ] || skip "no /dev/fuse: FUSE cannot be used here"
if (exec 3<>/dev/tcp/127.0.0.1/445) 2>/dev/null; then
  skip "something else already listens on 127.0.0.1:445"
fi

user="$(id -un)"
password="poruka-$RANDOM$RANDOM"
mkdir -p "$dir"/{share,state,lock,cache,pid,private,log}
cat > "$dir/smb.conf" <<CONF
[global]
  interfaces = 127.0.0.1
  bind interfaces only = yes
  smb ports = 445
  server role = standalone server
  workgroup = WORKGROUP
  pid directory = $dir/pid
  lock directory = $dir/lock
  state directory = $dir/state
  cache directory = $dir/cache
  private dir = $dir/private
  passdb backend = tdbsam
  log file = $dir/log/%m.log
  load printers = no
  disable spoolss = yes
  disable netbios = yes
[data]
  path = $dir/share
  read only = no
  force user = $user
CONF
(echo "$password"; echo "$password") | smbpasswd -c "$dir/smb.conf" -s -a "$user" >/dev/null \
  || skip "smbpasswd could not add the test user"
setsid smbd --foreground --no-process-group -s "$dir/smb.conf" </dev/null >"$dir/log/smbd.out" 2>&1 &
echo $! > "$dir/smbd.pid"
wait_for 20 bash -c "exec 3<>/dev/tcp/127.0.0.1/445" || skip "smbd did not start: $(tail -3 "$dir/log/smbd.out")"

host=127.0.0.1
if [ -n "${SMB_DELAY_MS:-}" ]; then
  host=127.0.0.2
  setsid python3 "$here/smb_relay.py" 127.0.0.2 445 127.0.0.1 445 "$SMB_DELAY_MS" </dev/null >"$dir/log/relay.out" 2>&1 &
  echo $! > "$dir/relay.pid"
  wait_for 10 bash -c "exec 3<>/dev/tcp/127.0.0.2/445" || skip "the delaying relay did not start"
fi

echo "server=$dir/share" > "$dir/env.part"
for m in a b; do
  home="$dir/home-$m"
  mkdir -p "$home/.smb" "$dir/mnt-$m"
  printf 'auth "%s" "%s"\nhost %s WORKGROUP visible=true\n' "$user" "$password" "$host" > "$home/.smb/smbnetfs.conf"
  printf '[global]\n  client min protocol = SMB2\n' > "$home/.smb/smb.conf"
  chmod 600 "$home/.smb/smbnetfs.conf"
  HOME="$home" smbnetfs "$dir/mnt-$m" 2>"$dir/log/smbnetfs-$m.out" \
    || skip "FUSE cannot be used here: $(head -1 "$dir/log/smbnetfs-$m.out")"
  wait_for 30 ls "$dir/mnt-$m/$host/data" || skip "the share did not show through smbnetfs"
  echo "$m=$dir/mnt-$m/$host/data" >> "$dir/env.part"
done

if command -v dbus-run-session >/dev/null && [ -x /usr/libexec/gvfsd-fuse ] &&
   command -v gio >/dev/null; then
  mkdir -p "$dir/xdg"
  chmod 700 "$dir/xdg"
  setsid dbus-run-session -- bash "$here/gvfs_session.sh" "$dir/xdg" "$password" "$host" </dev/null \
    >"$dir/log/gvfs.out" 2>&1 &
  echo $! > "$dir/gvfs.pid"
  gvfs="$dir/xdg/gvfs/smb-share:server=$host,share=data,user=$user"
  if wait_for 30 ls "$gvfs"; then
    echo "gvfs=$gvfs" >> "$dir/env.part"
  else
    echo "gvfs did not mount the share: $(tail -2 "$dir/log/gvfs.out" | tr '\n' ' ')" > "$dir/gvfs-skip"
  fi
else
  echo "gvfs is not installed here" > "$dir/gvfs-skip"
fi
mv "$dir/env.part" "$dir/env"
echo "SMB fixture up in $dir:"
sed 's/^/  /' "$dir/env"

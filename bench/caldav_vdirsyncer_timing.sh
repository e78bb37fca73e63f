#!/bin/sh
# The yardstick for the CalDAV figures: vdirsyncer syncing a Radicale
# calendar of 2,000 events into a local folder, timed for the first sync and
# for a sync that finds nothing new. Radicale runs on 127.0.0.1 and a free
# port with its storage in a temporary folder, which is removed at the end.
# The client's own figures come from orvanto_bench
# (--benchmark_filter=CalDav), which serves the same calendar.
#
#   bench/caldav_vdirsyncer_timing.sh [EVENTS]
set -eu

events=${1:-2000}
for program in radicale vdirsyncer python3; do
    command -v "$program" >/dev/null || { echo "$program is not installed" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/orvanto-vdirsyncer-XXXXXX")
radicale_pid=
cleanup() {
    [ -n "$radicale_pid" ] && kill "$radicale_pid" 2>/dev/null && wait "$radicale_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

# Radicale's file storage written before it starts: one file per event.
calendar="$work/storage/collection-root/anna/work"
mkdir -p "$calendar" "$work/local" "$work/status"
printf '{"D:displayname": "Work", "tag": "VCALENDAR"}' > "$calendar/.Radicale.props"
python3 - "$calendar" "$events" <<'EOF'
import sys
folder, count = sys.argv[1], int(sys.argv[2])
for i in range(count):
    text = ("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Orvanto bench//EN\r\nBEGIN:VEVENT\r\n"
            f"UID:bench-{i}@orvanto.test\r\nDTSTAMP:20261201T120000Z\r\n"
            f"DTSTART;VALUE=DATE:2026{1 + i % 12:02d}{1 + i % 28:02d}\r\nSUMMARY:Event number {i}\r\n"
            "DESCRIPTION:A line of text so that the body is of an ordinary size.\r\n"
            "END:VEVENT\r\nEND:VCALENDAR\r\n")
    with open(f"{folder}/bench-{i}.ics", "w", newline="") as f:
        f.write(text)
EOF
echo "anna:secret" > "$work/users"
: > "$work/radicale-config"
radicale --config "$work/radicale-config" --server-hosts "127.0.0.1:$port" --no-ssl \
    --auth-type htpasswd --auth-htpasswd-filename "$work/users" --auth-htpasswd-encryption plain \
    --auth-delay 0 --rights-type owner_only --storage-filesystem-folder "$work/storage" \
    --web-type none --logging-level warning >"$work/radicale.log" 2>&1 &
radicale_pid=$!
tries=0
until python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 1)" 2>/dev/null; do
    tries=$((tries + 1))
    [ "$tries" -lt 100 ] || { echo "radicale did not start" >&2; exit 1; }
    sleep 0.1
done

cat > "$work/config" <<EOF
[general]
status_path = "$work/status/"

[pair bench]
a = "bench_local"
b = "bench_remote"
collections = null

[storage bench_local]
type = "filesystem"
path = "$work/local/"
fileext = ".ics"

[storage bench_remote]
type = "caldav"
url = "http://127.0.0.1:$port/anna/work/"
username = "anna"
password = "secret"
EOF

# Radicale computes its item cache on the first listing; a warm-up listing
# keeps that out of both figures.
curl -s -o /dev/null -u anna:secret -X PROPFIND -H "Depth: 1" "http://127.0.0.1:$port/anna/work/" || true

vdirsyncer -c "$work/config" discover >/dev/null 2>&1 </dev/null
seconds() { python3 -c 'import time; print(f"{time.monotonic():.3f}")'; }
start=$(seconds)
vdirsyncer -c "$work/config" sync >/dev/null 2>&1
first=$(seconds)
vdirsyncer -c "$work/config" sync >/dev/null 2>&1
again=$(seconds)
echo "vdirsyncer, $events events: first sync $(python3 -c "print(f'{$first - $start:.2f}')") s," \
     "nothing new $(python3 -c "print(f'{$again - $first:.2f}')") s," \
     "$(ls "$work/local" | wc -l) files"

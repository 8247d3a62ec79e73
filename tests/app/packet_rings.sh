#!/usr/bin/env bash
# The packet rings outside programs share with a running terminal, headless
# against the test quote server: "KIV_QUEUE" (102,400 bytes, owner-only)
# carries a copy of every server packet, so its write position moves while
# the server trades and the records behind it read whole; a record an
# outside program appends to "KivSendQueue" (2,048 bytes) reaches the
# server, which logs it as a request with its bytes.
set -euo pipefail
bin=$1
server=$2
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
needs python3 stat
start_server "$server" --scenario tcp-realtime --interval 20 || fail "the test server did not start"
program_data
. "$(dirname "$0")/headless_program.sh"

start ""
wait_for 120 traced "[C_Quote_Data]vInitial商品[4]筆" || fail "the quote main screen shows no listed stocks"
common=/dev/shm/${TWQUOTE_SHARED_SCOPE}KIV_QUEUE
send=/dev/shm/${TWQUOTE_SHARED_SCOPE}KivSendQueue
wait_for 30 test -e "$send" || fail "no $send"
for ring in "$common:102400" "$send:2048"; do
  file=${ring%:*}
  [ "$(stat -c '%s %a' "$file")" = "${ring#*:} 600" ] || fail "$file is $(stat -c '%s bytes, mode %a' "$file"), not ${ring#*:} bytes, mode 600"
done

# ring.py follow FILE SECONDS: the records appended while it watches, as
# "count bytes"; it fails on a record that does not read whole.
cat >"$work/ring.py" <<'PY'
import mmap, struct, sys, time
def get(m, q, n, size):
    if q >= size: q = 4
    if q + n > size:
        first = size - q
        return m[q:size] + m[4:4 + n - first], 4 + n - first
    q2 = q + n
    return m[q:q2], (4 if q2 == size else q2)
def put(m, q, b, size):
    if q >= size: q = 4
    if q + len(b) > size:
        first = size - q
        m[q:size] = b[:first]; m[4:4 + len(b) - first] = b[first:]
        return 4 + len(b) - first
    m[q:q + len(b)] = b
    return 4 if q + len(b) == size else q + len(b)
with open(sys.argv[2], "r+b") as f:
    m = mmap.mmap(f.fileno(), 0)
    size = len(m)
    if sys.argv[1] == "follow":
        pos = struct.unpack_from("<I", m, 0)[0]
        end = time.time() + float(sys.argv[3]); count = total = 0
        while time.time() < end:
            w = struct.unpack_from("<I", m, 0)[0]
            while pos != w:
                raw, pos = get(m, pos, 2, size)
                n = struct.unpack("<H", raw)[0]
                if n == 0 or n > 1024: sys.exit("a record of %d bytes at %d" % (n, pos))
                _, pos = get(m, pos, n, size)
                count += 1; total += n
            time.sleep(0.05)
        print(count, total)
    else:
        data = bytes.fromhex(sys.argv[3])
        w = struct.unpack_from("<I", m, 0)[0]
        q = put(m, w, struct.pack("<H", len(data)), size)
        q = put(m, q, data, size)
        struct.pack_into("<I", m, 0, q)
PY
read -r records bytes <<<"$(python3 "$work/ring.py" follow "$common" 10)" || fail "KIV_QUEUE holds a record that does not read whole"
[ "${records:-0}" -gt 20 ] || fail "KIV_QUEUE took ${records:-no} server packets in 10 seconds of trading"

# A request of seven bytes no other part of the program sends.
python3 "$work/ring.py" put "$send" 7E0102030405A5
sent() { grep -qF "TCP <- request 7E 01 02 03 04 05 A5" "$work/server.log"; }
wait_for 30 sent || fail "the record put into KivSendQueue did not reach the server: $(grep -F 'TCP <- request' "$work/server.log" | tail -n 3)"
stop
echo "packet rings: KIV_QUEUE took $records server packets ($bytes bytes) in 10 seconds; a record put into KivSendQueue reached the server"

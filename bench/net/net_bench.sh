#!/usr/bin/env bash
# Whole-process benchmarks of ZANnet through zanpay, against curl doing the
# same work on the same loopback server. Median of 5 runs each.
#   zanpay getfile --window of a 32 MiB packed module  vs  curl -o + gzip -d
#   zanpay cgi (one exchange)                           vs  curl -d
# usage: net_bench.sh <build output folder holding zanpay and ZANnet.dll>
set -euo pipefail
out=$(cd "${1:?build output folder}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
server_pid=""
cleanup() { [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

export QT_QPA_PLATFORM=offscreen
export TMPDIR="$work/tmp"
mkdir -p "$work/files" "$work/root/windows/system32" "$TMPDIR"
cp "$out/ZANnet.dll" "$out/libzanfx.so" "$work/root/windows/system32/"

# A module that packs about as well as a real one: text and random bytes.
python3 - "$work/files/ZANcd.dll" <<'PY'
import os, sys
chunk = os.urandom(1 << 20)
with open(sys.argv[1], "wb") as f:
    for i in range(32):
        f.write(chunk if i % 2 else (b"MZ module code and tables %08d " % i) * 29127 + b"\0" * 48)
    f.truncate(32 << 20)
PY
gzip -k "$work/files/ZANcd.dll"

python3 "$here/bench_server.py" "$work/files" > "$work/port" &
server_pid=$!
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
port=$(cat "$work/port")
base="http://127.0.0.1:$port"
"$out/zanpay" trust add --root "$work/root" "$base/" > /dev/null

now() { date +%s%N; }
median() { sort -n | sed -n 3p; }
time5() {  # prints the median wall time in microseconds of running "$@" 5 times
  for _ in 1 2 3 4 5; do
    local t0; t0=$(now)
    "$@" > /dev/null
    echo $(( ($(now) - t0) / 1000 ))
  done | median
}

getfile() {
  "$out/zanpay" getfile --root "$work/root" --window "$base/ZANcd.dll" "$work/root/windows/system32/ZANcd.dll"
}
curl_gunzip() {
  curl -s -o "$work/curl/ZANcd.dll.gz" "$base/ZANcd.dll.gz" && gzip -d -f "$work/curl/ZANcd.dll.gz"
}
cgi() { "$out/zanpay" cgi --root "$work/root" "$base/plugin/info.jsp" "mid=shop001&goods=test&price=1000"; }
curl_post() { curl -s -d "mid=shop001&goods=test&price=1000" "$base/plugin/info.jsp"; }

mkdir -p "$work/curl"
getfile > /dev/null && cmp -s "$work/files/ZANcd.dll" "$work/root/windows/system32/ZANcd.dll" ||
  { echo "getfile did not install the module" >&2; exit 1; }
curl_gunzip; cgi > /dev/null; curl_post > /dev/null   # warm caches

g=$(time5 getfile); c=$(time5 curl_gunzip)
p=$(time5 cgi); q=$(time5 curl_post)
s=$(time5 "$out/zanpay" --help)   # the host's own start-up, part of both figures
ratio() { python3 -c "print(f'{$1/$2:.2f}')"; }
printf 'getfile --window 32 MiB packed: %8.1f ms   curl -o + gzip -d: %8.1f ms   ratio %s (limit 1.25)\n' \
  "$(python3 -c "print($g/1000)")" "$(python3 -c "print($c/1000)")" "$(ratio "$g" "$c")"
printf 'cgi one exchange:               %8.1f ms   curl -d:           %8.1f ms   ratio %s (limit 1.20)\n' \
  "$(python3 -c "print($p/1000)")" "$(python3 -c "print($q/1000)")" "$(ratio "$p" "$q")"
printf 'zanpay start-up alone:          %8.1f ms   (loading its libraries; no ZANnet work)\n' "$(python3 -c "print($s/1000)")"

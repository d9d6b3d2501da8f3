#!/usr/bin/env bash
# Runs that show no window, as whole processes:
#   zanpay cgi (one exchange)  vs  curl -d of the same body to the same server,
#     medians of RUNS runs each (hyperfine), and their ratio (at most 1.20);
#   for zanpay cgi, zanpay cipher with "noconfirm" and zanpay script without
#     command 4: the Qt libraries the process loaded (none is the aim).
# usage: windowless.sh <build output folder holding zanpay and the libraries> [RUNS]
set -euo pipefail
out=$(cd "${1:?build output folder}" && pwd)
runs=${2:-100}
here=$(cd "$(dirname "$0")" && pwd)
command -v hyperfine > /dev/null || { echo "windowless.sh needs hyperfine (scripts/setup installs it)" >&2; exit 1; }
work=$(mktemp -d)
server_pid=""
cleanup() { [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

export QT_QPA_PLATFORM=offscreen
export TMPDIR="$work/tmp"
mkdir -p "$work/files" "$TMPDIR"
"$out/zanpay" install --root "$work/root" > /dev/null

python3 "$here/../net/bench_server.py" "$work/files" > "$work/port" &
server_pid=$!
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
port=$(cat "$work/port")
base="http://127.0.0.1:$port"
body="mid=shop001&goods=test&price=1000"

cgi=("$out/zanpay" cgi --root "$work/root" "$base/plugin/info.jsp" "$body")
"${cgi[@]}" | grep -q '^reply: result=ok' || { echo "zanpay cgi did not get the server's reply" >&2; exit 1; }
printf 'payMethod=VCard\nprice=1000\nreqSign=noconfirm\n' > "$work/vcard.txt"
cipher=("$out/zanpay" cipher --root "$work/root" "$work/vcard.txt")
"${cipher[@]}" | grep -q '^result: 1$' || { echo "zanpay cipher did not finish its step" >&2; exit 1; }
printf '0\t%s/plugin/\n2\tmid\tshop001\n3\tmid\n5\n' "$base" > "$work/calls.txt"
script=("$out/zanpay" script --root "$work/root" "$work/calls.txt")
"${script[@]}" > /dev/null || { echo "zanpay script failed" >&2; exit 1; }

q() { printf '%q ' "$@"; }
hyperfine -N --style none --warmup 5 --runs "$runs" --export-json "$work/times.json" \
  -n cgi "$(q "${cgi[@]}")" -n curl "$(q curl -s -d "$body" "$base/plugin/info.jsp")" > /dev/null
python3 - "$work/times.json" "$runs" <<'PY'
import json, sys
r = {x["command"]: x["median"] * 1000 for x in json.load(open(sys.argv[1]))["results"]}
print(f"zanpay cgi, one exchange: {r['cgi']:7.1f} ms   curl -d: {r['curl']:7.1f} ms   "
      f"ratio {r['cgi'] / r['curl']:.2f} (at most 1.20; medians of {sys.argv[2]} runs each)")
PY

qtLoaded() {  # the Qt libraries the dynamic linker initialised for "$@"
  LD_DEBUG=libs "$@" 2>&1 > /dev/null | sed -n 's|.*calling init: .*/\(libQt6[A-Za-z]*\)\.so.*|\1|p' | sort -u | tr '\n' ' '
}
for run in cgi cipher script; do
  declare -n cmd=$run
  loaded=$(qtLoaded "${cmd[@]}")
  printf 'Qt loaded by zanpay %-7s %s\n' "$run:" "${loaded:-none}"
done

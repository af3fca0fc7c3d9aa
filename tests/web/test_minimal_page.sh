#!/usr/bin/env bash
# The minimal page in a real browser: served on 127.0.0.1, screenshotted by headless Chromium at
# one and two device pixels a pixel, and each screenshot's canvas compared pixel for pixel with
# what the native build of the same program draws. The screenshots stay in the page's folder.
#   test_minimal_page.sh PAGE_DIR NATIVE_MINIMAL
set -euo pipefail
PAGE=$1 NATIVE=$2
TMP=$(mktemp -d "${TMPDIR:-/tmp}/zoravel-web.XXXXXX")
SERVER=
cleanup() {
  [ -z "$SERVER" ] || kill "$SERVER" 2>/dev/null || true
  [ -z "$SERVER" ] || wait "$SERVER" 2>/dev/null || true
  rm -rf "$TMP"
}
trap cleanup EXIT

# Port 0: the server picks a free one and says which.
python3 -u -m http.server 0 --bind 127.0.0.1 -d "$PAGE" >"$TMP/server.log" 2>&1 &
SERVER=$!
PORT=
for _ in $(seq 100); do
  PORT=$(sed -n 's/^Serving HTTP on 127\.0\.0\.1 port \([0-9]*\).*/\1/p' "$TMP/server.log")
  [ -n "$PORT" ] && break
  sleep 0.05
done
[ -n "$PORT" ] || { echo "FAIL: the server did not start" >&2; cat "$TMP/server.log" >&2; exit 1; }

fail=0
for ratio in 1 2; do
  read -r dw dh < <("$NATIVE" "$ratio" "$TMP/expected.rgb")
  w=$((dw / ratio)) h=$((dh / ratio))
  shot="$PAGE/screenshot-${ratio}x.png"
  rm -f "$shot"
  # A profile and a home of its own; no sandbox, which root cannot have and containers lack.
  HOME="$TMP" XDG_CONFIG_HOME="$TMP/config" XDG_CACHE_HOME="$TMP/cache" \
    timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY chromium --headless=new --no-sandbox --disable-gpu \
    --no-first-run --user-data-dir="$TMP/profile-$ratio" --force-device-scale-factor="$ratio" \
    --force-color-profile=srgb --hide-scrollbars --window-size="$((w + 40)),$((h + 30))" \
    --virtual-time-budget=5000 --screenshot="$shot" "http://127.0.0.1:$PORT/index.html" \
    >"$TMP/chromium.log" 2>&1 || true
  if [ ! -s "$shot" ]; then
    echo "FAIL: no screenshot at ${ratio}x" >&2
    cat "$TMP/chromium.log" >&2
    fail=1
    continue
  fi
  size=$(identify -format '%w %h' "$shot")
  [ "$size" = "$(((w + 40) * ratio)) $(((h + 30) * ratio))" ] ||
    { echo "FAIL: the ${ratio}x screenshot is $size" >&2; fail=1; continue; }
  convert "$shot" -crop "${dw}x${dh}+0+0" +repage -depth 8 rgb:"$TMP/got.rgb"
  if cmp -s "$TMP/expected.rgb" "$TMP/got.rgb"; then
    echo "ok: the ${ratio}x canvas shows the native pixels ($dw x $dh)"
  else
    echo "FAIL: the ${ratio}x canvas differs from the native pixels in $(cmp -l "$TMP/expected.rgb" "$TMP/got.rgb" | wc -l) bytes; see $shot" >&2
    fail=1
  fi
  # Beside the canvas, the page's own black.
  beside=$(convert "$shot" -crop "$((20 * ratio))x${dh}+${dw}+0" +repage -format '%[fx:maxima.r*255],%[fx:maxima.g*255],%[fx:maxima.b*255]' info:)
  [ "$beside" = "0,0,0" ] || { echo "FAIL: the ${ratio}x page beside the canvas is not black: $beside" >&2; fail=1; }
done
exit "$fail"

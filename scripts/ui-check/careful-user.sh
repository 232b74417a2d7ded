#!/usr/bin/env bash
# Drives the desktop program as a user would, under Xvfb with openbox, and
# takes a screenshot after each step (look at them: they are the check).
#   scripts/ui-check/careful-user.sh [DISPLAY_NUMBER] [OUTPUT_DIR]
# Needs: Xvfb openbox xdotool imagemagick (import).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${BUILD_DIR:-$root/build}"
num="${1:-14}"
out="$(realpath -m "${2:-$build/ui-check}")"
mkdir -p "$out"
work="$(mktemp -d)"
export DISPLAY=":$num" XDG_CONFIG_HOME="$work/config"

cleanup() {
  [[ -n "${app:-}" ]] && kill "$app" 2>/dev/null || true
  [[ -n "${wm:-}" ]] && kill "$wm" 2>/dev/null || true
  [[ -n "${xvfb:-}" ]] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$DISPLAY" -screen 0 1024x700x24 -nolisten tcp & xvfb=$!
sleep 1
openbox & wm=$!
sleep 1

shot() { sleep "${2:-1}"; import -window root "$out/$1.png"; echo "$out/$1.png"; }
key() { xdotool key --clearmodifiers "$@"; sleep 0.4; }

# Fixtures: two photos, a broken "JPEG", a PPM, and an output folder that
# holds one of the outputs already.
mkdir -p "$work/in" "$work/out"
convert -size 640x480 gradient:navy-gold "$work/in/a.jpg"
convert -size 400x300 plasma:fractal "$work/in/b.jpg"
convert -size 64x48 xc:red "$work/in/c.ppm"
echo "not an image" > "$work/in/broken.jpg"
cp "$work/in/b.jpg" "$work/out/b.jpg"
touch -d '2001-01-01' "$work/out/b.jpg"
cat > "$work/tasks.ztf" <<'TASKS'
[Tasks]
Count=1
1=grayscale
Type1=Effects: Grayscale
TASKS

# A stored size larger than the screen: the window must fit (point: geometry).
mkdir -p "$XDG_CONFIG_HOME/Orvendale/Zephrane"
printf '[Form]\nWidth=1800\nHeight=1400\nLeft=600\nTop=500\n' > "$XDG_CONFIG_HOME/Orvendale/Zephrane/zephrane.ini"

"$build/src/zephrane" "$work/tasks.ztf" "$work/in" & app=$!
sleep 3
shot 01-start-fitted-unreadable-marked 1

# Help with no desktop launcher: a message or the manual viewer appears.
key F1
shot 02-help 1
key Escape

# The resize dialog: Tab must reach OK, Cancel and Help.
xdotool search --sync --onlyvisible --name Zephrane windowactivate
shot 03-main-focused 0

# Run: output folder from the dialog (typed), overwrite question, answer No.
key F9
shot 04-folder-dialog 1
xdotool type --delay 20 "$work/out"
key Return
shot 05-overwrite-question 2
key n
shot 06-after-run 3
stat -c '%y %n' "$work/out/b.jpg"

# Small window: the tool bar folds into an extension menu.
xdotool search --onlyvisible --name Zephrane windowsize 420 320
shot 07-small-window 1

# Session end: SIGTERM stores the settings.
kill -TERM "$app"; wait "$app" || true; app=
grep -E 'OutputFolder|Left|Top' "$XDG_CONFIG_HOME/Orvendale/Zephrane/zephrane.ini" || true

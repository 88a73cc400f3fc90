#!/usr/bin/env bash
# Drives the built program in a real X server, only from outside, as a person
# does: the pointer goes to the controls at their places in the window, keys
# are typed into the focused control, message boxes are read through the
# clipboard (Ctrl+C in a message box copies its text) and closed with Enter.
# Results are read back from the files that "Ulož" writes.
#
#   tests/e2e/real_window.sh NELIN NELIN_BATCH ARTEFACT_DIR
#
# NELIN is the program, NELIN_BATCH the command-line program that computes
# the log of the same run; the screenshot of a full run is left in
# ARTEFACT_DIR.
# Needs Xvfb, xdotool, xclip, xprop, ImageMagick's import, and for the screen
# reader's view dbus-launch, the AT-SPI bus and Debian's python3 with pyatspi.
# Ends with the
# line "N passed, N failed" and fails when a case failed or no X server could
# be started.
set -u

NELIN=$(realpath "$1")
BATCH=$(realpath "$2")
ARTEFACTS=$(realpath -m "$3")
mkdir -p "$ARTEFACTS"

for tool in Xvfb xdotool xclip xprop import cmp dbus-launch /usr/libexec/at-spi-bus-launcher; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "real-window tests: $tool is missing, no X server can be driven" >&2
        echo "0 passed, 1 failed"
        exit 1
    fi
done

WORK=$(mktemp -d)
XVFB_PID=""
APP_PID=""
cleanup() {
    [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

# --- the X server ------------------------------------------------------------

. "$(dirname "$0")/../../scripts/xvfb.sh"
if ! start_xvfb "$WORK" "real-window tests"; then
    echo "0 passed, 1 failed"
    exit 1
fi
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

# --- the program ---------------------------------------------------------------

TITLE="Nelineárny elektrický systém"
BOX_TITLE="nelin" # the program file's name
WINDOW=""
ORIGIN_X=0
ORIGIN_Y=0
RUN_DIR=""

# The visible windows titled exactly $1, case included: xdotool's search
# ignores case.
windows_titled() {
    local id
    for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
        [ "$(xdotool getwindowname "$id")" = "$1" ] && echo "$id"
    done
}

# Starts the program in a fresh working folder, with the environment
# settings given (NAME=VALUE ...), and waits for its window.
start_app() {
    RUN_DIR=$(mktemp -d "$WORK/run.XXXX")
    (cd "$RUN_DIR" && exec env "$@" "$NELIN") >"$RUN_DIR.log" 2>&1 &
    APP_PID=$!
    xdotool search --sync --onlyvisible --name "^$TITLE\$" >/dev/null
    WINDOW=$(windows_titled "$TITLE" | head -n 1)
    eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
    ORIGIN_X=$X
    ORIGIN_Y=$Y
    settle
}

stop_app() {
    kill "$APP_PID" 2>/dev/null
    wait "$APP_PID" 2>/dev/null
    APP_PID=""
}

# Lets the program take and handle what was sent.
settle() { sleep 0.25; }

# Window coordinates of the controls' centres, from the layout.
declare -A AT=(
    [Krokuj]="869 380" [Vykresli]="869 412" [Uloz]="869 444" [Pomoc]="869 476"
    [diode]="826 119" [log]="1140 400"
    [step]="968 154" [count]="968 178" [Uo]="968 206" [R]="968 232"
    [L]="968 259" [C]="968 285" [Uc]="968 311"
)

# click CONTROL | click X Y (window coordinates)
click() {
    local x y
    if [ $# -eq 1 ]; then read -r x y <<<"${AT[$1]}"; else x=$1 y=$2; fi
    xdotool mousemove --sync $((ORIGIN_X + x)) $((ORIGIN_Y + y)) click 1
    settle
}

# drag BUTTON X1 Y1 X2 Y2: a mouse drag in window coordinates.
drag() {
    local button=$1
    xdotool mousemove --sync $((ORIGIN_X + $2)) $((ORIGIN_Y + $3)) mousedown "$button"
    xdotool mousemove --sync $((ORIGIN_X + ($2 + $4) / 2)) $((ORIGIN_Y + ($3 + $5) / 2))
    xdotool mousemove --sync $((ORIGIN_X + $4)) $((ORIGIN_Y + $5)) mouseup "$button"
    settle
}

keys() {
    xdotool windowfocus --sync "$WINDOW" key --delay 20 "$@"
    settle
}

type_text() {
    xdotool windowfocus --sync "$WINDOW" type --delay 20 -- "$1"
    settle
}

# Replaces a field's text: click into it, select everything, delete, type.
set_field() {
    click "$1"
    keys End shift+Home BackSpace
    [ -n "$2" ] && type_text "$2"
}

# The message box on screen, if any: its window id.
message_box() {
    windows_titled "$BOX_TITLE" | head -n 1
}

# Reads the text of the message box on screen through the clipboard and
# closes the box with Enter. Prints the text; fails when no box is shown.
read_and_close_box() {
    local box=""
    for _ in $(seq 40); do
        box=$(message_box)
        [ -n "$box" ] && break
        sleep 0.05
    done
    [ -n "$box" ] || return 1
    xdotool windowfocus --sync "$box" key ctrl+c
    settle
    # The copied box: dashed rules around the caption, the text and the button.
    xclip -o -selection clipboard | tr -d '\r' | awk '/^-+$/ { part++; next } part == 2'
    xdotool windowfocus --sync "$box" key Return
    settle
    [ -z "$(message_box)" ]
}

# Puts the text on the clipboard and waits until the clipboard serves it:
# xclip takes the clipboard over from the program only a moment after it
# returns.
set_clipboard() {
    printf '%s' "$1" | xclip -selection clipboard >/dev/null 2>&1
    for _ in $(seq 40); do
        [ "$(xclip -o -selection clipboard 2>/dev/null)" = "$1" ] && return 0
        sleep 0.05
    done
    return 1
}

# The log box's text through the clipboard, one line per line. The clipboard
# is emptied first: copying from an empty log leaves it as it was.
log_text() {
    printf '' | xclip -selection clipboard >/dev/null 2>&1
    click log
    keys ctrl+a ctrl+c
    xclip -o -selection clipboard
}

# Presses "Ulož" and moves the five files to the folder $1 (inside RUN_DIR).
save_into() {
    click Uloz
    mkdir -p "$RUN_DIR/$1"
    find "$RUN_DIR" -maxdepth 1 -type f -exec mv {} "$RUN_DIR/$1/" \;
}

# The saved picture of chart $2 in folder $1.
bmp() { ls "$RUN_DIR/$1"/*graf"$2".bmp; }

# The saved log of folder $1.
saved_log() { cat "$RUN_DIR/$1"/*.txt; }

# The log of the same run from nelin-batch:
#   batch_run full|step:N diode|nodiode COUNT STEP UO R L C UC [OPTION ...]
# "full" is one "Vykresli", "step:N" N presses of "Krokuj". Without an
# option the log comes as UTF-8 text, with "--log -" as "Ulož" saves it.
batch_run() {
    local mode=$1 diode=$2
    local args=(--steps "$3" --step "$4" --uo "$5" --r "$6" --l "$7" --c "$8" --uc "$9")
    shift 9
    [ "$diode" = diode ] && args+=(--diode)
    [ "$mode" = full ] || args+=(--stepping "${mode#step:}")
    "$BATCH" "${args[@]}" "$@"
}
core_log() { batch_run "$@" --log -; }

DEFAULTS=(500 0.0001 0.12 1000 0.01 0.0001 0.1)

# --- the cases -----------------------------------------------------------------

PASSED=0
FAILED=0
FAILURE=""
fail() { FAILURE="${FAILURE}    $*"$'\n'; }

# run_case NAME [NAME=VALUE ...]: the case with the program started in the
# environment given.
run_case() {
    local name=$1
    shift
    FAILURE=""
    start_app "$@"
    "$name"
    if ! kill -0 "$APP_PID" 2>/dev/null; then fail "the program is no longer running"; fi
    stop_app
    if [ -z "$FAILURE" ]; then
        PASSED=$((PASSED + 1))
        echo "PASS $name"
    else
        FAILED=$((FAILED + 1))
        echo "FAIL $name"
        printf '%s' "$FAILURE"
    fi
}

# The window at its place with its title and icon and the focus on
# "Krokuj": Enter shows sample 1.
StartUpAndEnter() {
    [ -n "$WINDOW" ] || fail "no window titled exactly '$TITLE'"
    [ "$ORIGIN_X $ORIGIN_Y" = "3 107" ] || fail "window at $ORIGIN_X,$ORIGIN_Y"
    xprop -id "$WINDOW" _NET_WM_ICON | grep -q 'Icon (32 x 32)' || fail "the window shows no 32 x 32 icon"
    keys Return
    save_into first
    cmp -s <(saved_log first) <(core_log step:1 nodiode "${DEFAULTS[@]}") || fail "Enter at start did not show sample 1"
    [ "$(ls "$RUN_DIR/first" | wc -l)" -eq 5 ] || fail "a save did not write five files"
}

# "Vykresli" with the defaults, then with the diode: the saved logs equal the
# core's, byte for byte; the screenshot of the full run is kept.
FullRunsAsTheCore() {
    click Vykresli
    import -window root "$ARTEFACTS/full-run.png" || fail "no screenshot"
    save_into plain
    cmp -s <(saved_log plain) <(core_log full nodiode "${DEFAULTS[@]}") || fail "full run differs from the core's log"
    click diode
    click Vykresli
    import -window root "$ARTEFACTS/full-run-diode.png" || fail "no screenshot"
    save_into diode
    cmp -s <(saved_log diode) <(core_log full diode "${DEFAULTS[@]}") || fail "diode run differs from the core's log"
    # nelin-batch draws the same pictures, pixel for pixel.
    local mode chart
    for mode in plain diode; do
        batch_run full "$( [ $mode = diode ] && echo diode || echo nodiode )" "${DEFAULTS[@]}" \
            --charts "$RUN_DIR/batch-$mode-" --format bmp || fail "nelin-batch drew no pictures"
        for chart in 1 2 3 4; do
            [ "$(compare -metric AE "$(bmp $mode $chart)" "$RUN_DIR/batch-$mode-graf$chart.bmp" null: 2>&1)" = 0 ] ||
                fail "nelin-batch's chart $chart ($mode) differs from the window's saved picture"
        done
    done
}

# A walk of a few presses by Enter after a click on "Krokuj".
WalkByEnter() {
    click Krokuj
    keys Return Return Return
    local expected
    expected=$(batch_run step:4 nodiode "${DEFAULTS[@]}")
    [ "$(log_text)" = "$expected" ] || fail "four presses did not show samples 1 to 4"
    # Typing in a field starts the walk over.
    set_field count 3
    click Krokuj
    keys Return Return Return
    expected=$(batch_run step:4 nodiode 3 0.0001 0.12 1000 0.01 0.0001 0.1)
    [ "$(log_text)" = "$expected" ] || fail "a walk of 3 did not start over after its last sample"
}

# The range message, a conversion error and a floating-point fault each end
# with their box, and the window goes on.
MessagesAndGoingOn() {
    local text
    set_field count 2000
    click Vykresli
    text=$(read_and_close_box) || fail "no range box, or it did not close"
    [ "$text" = "Hodnota parametra je mimo rozsah!" ] || fail "range box said '$text'"

    set_field count 500
    set_field R ""
    click Vykresli
    text=$(read_and_close_box) || fail "no conversion box, or it did not close"
    [ "$text" = "'' is not a valid floating point value." ] || fail "conversion box said '$text'"

    set_field R 0
    click Vykresli
    text=$(read_and_close_box) || fail "no fault box, or it did not close"
    [ "$text" = "Floating point division by zero." ] || fail "fault box said '$text'"
    # The fault leaves the header block as the whole log.
    save_into fault
    cmp -s <(saved_log fault) <(core_log full nodiode "${DEFAULTS[@]}" | head -n 9 | sed 's/^R= 1000 ohm/R= 0 ohm/') ||
        fail "the fault did not leave the header block"

    set_field R 1000
    click Vykresli
    [ -z "$(message_box)" ] || fail "a box after a good run"
    save_into after
    cmp -s <(saved_log after) <(core_log full nodiode "${DEFAULTS[@]}") || fail "the window did not go on"
}

# The key filters as typed: what a run then reads is what the filters let in.
KeyFiltersTyped() {
    set_field count "1a-.5 "
    set_field step "0.00.01-"
    set_field Uo "-0.1-2"
    keys Home minus
    set_field R "-20,0.5"
    set_field C "0.001"
    keys Home minus
    # Ctrl+V does nothing in a field.
    set_clipboard 9x || fail "the clipboard did not take the text"
    click L
    keys End ctrl+v
    # C = -0.001 fails the range check: the box comes, and the log stays empty.
    click Vykresli
    local text
    text=$(read_and_close_box) || fail "no range box for a negative C"
    [ "$text" = "Hodnota parametra je mimo rozsah!" ] || fail "range box said '$text'"
    [ -z "$(log_text)" ] || fail "a failed range check wrote to the log"
    set_field C "0.001"
    click Vykresli
    local expected
    expected=$(printf '%s\n' "počet krokov= 15" "veľkosť kroku= 0.0001 s" "Uo= -0.12 V" "R= 200.5 ohm" \
        "C= 0.001 F" "L= 0.01 H" "Uc= 0.1 V")
    local header
    header=$(log_text | head -n 7)
    [ "$header" = "$expected" ] || fail "typed fields read as: $(echo "$header" | tr '\n' '|')"
    # Shift+Insert pastes without filtering.
    set_clipboard 9x || fail "the clipboard did not take the text"
    click L
    keys End shift+Insert
    click Vykresli
    text=$(read_and_close_box) || fail "no conversion box after Shift+Insert"
    [ "$text" = "'0.019x' is not a valid floating point value." ] || fail "pasted field gave '$text'"
}

# Markup pasted into a field is shown as it stands in the box, and a picture
# it names is not loaded: the box keeps the size of its text.
PastedMarkupStaysText() {
    convert -size 900x700 xc:red "$WORK/big.png"
    local pasted text box WIDTH HEIGHT
    for pasted in '<b>1</b>' "<img src=\"$WORK/big.png\" width=900 height=700>"; do
        set_clipboard "$pasted" || fail "the clipboard did not take '$pasted'"
        click Uo
        keys End shift+Home shift+Insert
        click Vykresli
        box=$(message_box)
        [ -n "$box" ] || { fail "no box for '$pasted'"; continue; }
        eval "$(xdotool getwindowgeometry --shell "$box" | grep -E '^(WIDTH|HEIGHT)=')"
        [ "$WIDTH" -lt 700 ] && [ "$HEIGHT" -lt 300 ] || fail "a box of $WIDTH x $HEIGHT for '$pasted'"
        text=$(read_and_close_box) || fail "the box for '$pasted' did not close"
        [ "$text" = "'$pasted' is not a valid floating point value." ] || fail "the box said '$text'"
    done
}

# A screen reader finds every control by its name, role and description.
ScreenReaderTree() {
    local problems
    problems=$(/usr/bin/python3 "$(dirname "$0")/screen_reader.py" 2>&1) || fail "screen reader: $problems"
}

# A zoom by mouse shows in the saved picture; the reverse drag undoes it.
ZoomInSavedPicture() {
    click Vykresli
    save_into before
    drag 1 120 120 300 300
    save_into zoomed
    drag 1 300 300 120 120
    save_into undone
    cmp -s "$(bmp before 1)" "$(bmp zoomed 1)" && fail "the zoom does not show in the saved picture"
    cmp -s "$(bmp before 1)" "$(bmp undone 1)" || fail "the reverse drag did not undo the zoom"
    cmp -s "$(bmp before 2)" "$(bmp zoomed 2)" || fail "zooming chart 1 changed chart 2"
}

# "Pomoc", then "Ulož": the five names carry one stamp, the text is the help.
SavedFilesAndNames() {
    click Pomoc
    local today
    today=$(date +%y%m%d)
    save_into help
    local files
    files=$(cd "$RUN_DIR/help" && ls | sed -E 's/^[0-9]{6}_[0-9]{6}//' | sort | tr '\n' ' ')
    [ "$files" = ".txt graf1.bmp graf2.bmp graf3.bmp graf4.bmp " ] || fail "saved: $files"
    ls "$RUN_DIR/help" | grep -qvE "^($today|$(date +%y%m%d))_[0-9]{6}" && fail "names not stamped with today's date"
    [ "$(stat -c %s "$RUN_DIR/help"/*.txt)" -eq 616 ] || fail "help text file is not 616 bytes"
    [ "$(head -c 2 "$(bmp help 1)")" = "BM" ] || fail "graf1.bmp is not a BMP file"
    [ "$(identify -format '%wx%h' "$(bmp help 1)")" = "400x350" ] || fail "graf1.bmp is not 400 x 350"
}

for name in StartUpAndEnter FullRunsAsTheCore WalkByEnter MessagesAndGoingOn KeyFiltersTyped \
    PastedMarkupStaysText ZoomInSavedPicture SavedFilesAndNames; do
    run_case "$name"
done

# The screen reader's case: a session bus with the accessibility bus on it,
# and the program told to speak to it.
if eval "$(dbus-launch --sh-syntax 2>/dev/null)" && [ -n "${DBUS_SESSION_BUS_PID:-}" ]; then
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    ATSPI_PID=$!
    run_case ScreenReaderTree QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    kill "$ATSPI_PID" "$DBUS_SESSION_BUS_PID" 2>/dev/null
else
    FAILED=$((FAILED + 1))
    echo "FAIL ScreenReaderTree"
    echo "    no session bus could be started"
fi

echo "$PASSED passed, $FAILED failed"
[ "$FAILED" -eq 0 ]

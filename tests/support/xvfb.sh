# Sourced by the tests that need an X display: an Xvfb of their own.
# shellcheck shell=bash

# start_xvfb DIR: an Xvfb on the first free display from :90 to :189, clear
# of the low numbers people use by hand; one taken meanwhile by another test
# just moves us on to the next. Waits until it accepts clients, then exports
# DISPLAY and sets xvfb_pid; its output goes to DIR/xvfb.log. Fails, saying
# why, when none would start.
start_xvfb() {
    local dir=$1 display deadline
    for display in $(seq 90 189); do
        [ ! -e "/tmp/.X$display-lock" ] || continue
        rm -f -- "$dir/display"
        Xvfb ":$display" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
            3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
        xvfb_pid=$!
        deadline=$((SECONDS + 15))
        # The display number comes through once it accepts clients.
        until [ -s "$dir/display" ]; do
            kill -0 "$xvfb_pid" 2>/dev/null || break
            if [ "$SECONDS" -ge "$deadline" ]; then
                echo "Xvfb :$display was not ready within 15 s" >&2
                return 1
            fi
            sleep 0.1
        done
        if [ -s "$dir/display" ]; then
            export DISPLAY=:$display
            return 0
        fi
        wait "$xvfb_pid" || true
        xvfb_pid=
    done
    echo "no free display in :90 to :189; the last Xvfb said: $(tail -n 3 "$dir/xvfb.log" 2>/dev/null)" >&2
    return 1
}

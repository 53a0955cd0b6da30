#!/bin/sh
# Stands in for a program under ./station run: notes the line it was given (on port 2, else 1), its
# runtime folder and its arguments, one a line, then waits until the test writes the exit status it
# is to end with.
{
    printf '%s\n' "${STATION_COM2:-COM1 ${STATION_COM1:-}}" "${XDG_RUNTIME_DIR:-}"
    for argument in "$@"; do
        printf '%s\n' "$argument"
    done
} > "$STANDIN_DIR/line.new"
mv "$STANDIN_DIR/line.new" "$STANDIN_DIR/line" # whole when it appears
while [ ! -s "$STANDIN_DIR/end" ]; do
    sleep 0.05
done
exit "$(cat "$STANDIN_DIR/end")"

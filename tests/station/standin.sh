#!/bin/sh
# Stands in for a program under ./station run: notes the line it was given, then waits until
# the test writes the exit status it is to end with.
printf '%s\n' "$STATION_COM2" > "$STANDIN_DIR/line"
while [ ! -s "$STANDIN_DIR/end" ]; do
    sleep 0.05
done
exit "$(cat "$STANDIN_DIR/end")"

#!/bin/sh
# The compiler launcher of a build configured with -DTOLVAR_UNIT_TIMES=ON:
# runs the command given and appends its processor time (user, system) and
# its largest memory to a log, one line a command with the output it made:
#
#   user-s <tab> system-s <tab> max-KB <tab> output
#
# On a machine that other builds share, a unit's wall time in ninja's log
# grows with their load (units of 8 s took 250 s); its processor time
# hardly does. tools/buildcost.sh sums the log by area.
log=$1
shift
out=
prev=
for a do
  [ "$prev" = -o ] && out=$a
  prev=$a
done
exec /usr/bin/time -a -o "$log" -f "%U\t%S\t%M\t$out" "$@"

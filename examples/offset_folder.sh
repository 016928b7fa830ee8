#!/bin/sh
# Offsets every table of a folder into another, one placetab job per core:
#   sh offset_folder.sh IN_FOLDER OUT_FOLDER PARAMETERS
# PLACETAB names the program when it is not on PATH. Fails (status 123, from xargs) when
# any job fails; placetab says which on standard error.
set -eu
in=$1 out=$2 params=$3
mkdir -p "$out"
find "$in" -maxdepth 1 -type f -name '*.txt' -print0 |
    xargs -0 -n 1 -P "$(nproc)" sh -c \
        'exec "${PLACETAB:-placetab}" offset "$3" "$1/${3##*/}" "$2"' _ "$out" "$params"

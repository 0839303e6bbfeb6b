#!/bin/sh
# run.sh FUZZER SEEDS WORK: runs one fuzz target for FUZZ_SECONDS (default
# 3) from the committed seeds; new inputs and any crash land in WORK.
set -e
fuzzer=$1
seeds=$2
work=$3
mkdir -p "$work/corpus" "$work/crashes"
exec "$fuzzer" -max_total_time="${FUZZ_SECONDS:-3}" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$work/crashes/" "$work/corpus" "$seeds"

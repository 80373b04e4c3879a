#!/usr/bin/env bash
# Builds the libFuzzer harnesses (the "fuzz" preset) and runs each for SECONDS (30 unless
# given), all at once, each on its own corpus under build/fuzz/corpus/ seeded from data/ and
# from the seeds its build line names. Exits non-zero on any finding: the input that failed is
# kept under build/fuzz/findings/ and belongs in a regression test of the normal suite.
#   tools/fuzz.sh [SECONDS] [HARNESS...]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}
shift || true
build=build/fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
    for manifest in "$build"/tests/fuzz/*.fuzz; do
        harnesses+=("$(basename "$manifest" .fuzz)")
    done
fi

mkdir -p "$build/findings" "$build/logs"
pids=()
for name in "${harnesses[@]}"; do
    manifest="$build/tests/fuzz/$name.fuzz"
    [ -f "$manifest" ] || { echo "fuzz: no harness named $name"; exit 2; }
    corpus="$build/corpus/$name"
    mkdir -p "$corpus"
    options=()
    max_len=65536
    while read -r kind value; do
        case "$kind" in
            seed)
                # A path, a glob or a folder; every file it names joins the corpus.
                for seed in $value; do
                    if [ -d "$seed" ]; then
                        find "$seed" -maxdepth 1 -type f -exec cp -f {} "$corpus/" \;
                    elif [ -f "$seed" ]; then
                        cp -f "$seed" "$corpus/"
                    fi
                done
                ;;
            dict) options+=("-dict=$value") ;;
            max_len) max_len=$value ;;
        esac
    done <"$manifest"
    rm -f "$build/findings/$name-"*
    "$build/tests/fuzz/$name" "${options[@]}" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -max_len="$max_len" -print_final_stats=1 \
        -artifact_prefix="$build/findings/$name-" "$corpus" >"$build/logs/$name.log" 2>&1 &
    pids+=($!)
done

failed=0
for i in "${!harnesses[@]}"; do
    name=${harnesses[$i]}
    status=0
    wait "${pids[$i]}" || status=$?
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/$name.log" | grep -o '[0-9]*$' || true)
    findings=$(find "$build/findings" -name "$name-*" | sort)
    if [ "$status" -ne 0 ] || [ -n "$findings" ]; then
        failed=1
        echo "fuzz: $name FOUND A FAULT (exit status $status); its log, $build/logs/$name.log, ends:"
        tail -n 40 "$build/logs/$name.log"
        for finding in $findings; do
            echo "fuzz: $name input kept as $finding"
        done
    else
        echo "fuzz: $name clean, ${runs:-?} runs in ${seconds} s, corpus of $(find "$build/corpus/$name" -type f | wc -l) inputs"
    fi
done
exit $failed

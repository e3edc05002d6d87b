#!/usr/bin/env bash
# Builds the fuzz harnesses (clang with libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs each for the given number of seconds (default 5), all at once. Without a clang that
# can link libFuzzer it says so and succeeds: the fuzzers are a check on top of the tests.
# Findings are saved in build/fuzz/findings/; the seeds are fuzz/corpus/ and the shipped data.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-5}"

probe="$(mktemp -d)"
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' \
    >"$probe/probe.cpp"
if ! command -v clang++ >/dev/null 2>&1 ||
    ! clang++ -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" \
        >/dev/null 2>&1; then
    echo "fuzz: skipped (no clang++ that links libFuzzer; tools/install-deps.sh installs one)"
    exit 0
fi

cmake --preset fuzz >/dev/null
nice cmake --build --preset fuzz

# harness, then the folders of its seeds
runs=(
    "fuzz_board_layout fuzz/corpus/data assets/data"
    "fuzz_sound_catalogue fuzz/corpus/data assets/data"
    "fuzz_game_data fuzz/corpus/data assets/data"
    "fuzz_race_layout fuzz/corpus/data assets/data"
    "fuzz_script fuzz/corpus/script tests/app/scripts tests/board/scripts tests/race/scripts"
    "fuzz_settings fuzz/corpus/settings"
    "fuzz_save fuzz/corpus/save"
)
mkdir -p build/fuzz/findings
pids=()
for run in "${runs[@]}"; do
    read -r name seeds <<<"$run"
    dict=fuzz/json.dict
    [ "$name" = fuzz_script ] && dict=fuzz/script.dict
    # New inputs go to the work folder, never into the repository's seeds.
    mkdir -p "build/fuzz/work/$name"
    # shellcheck disable=SC2086
    nice "build/fuzz/fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -dict="$dict" -print_final_stats=1 -artifact_prefix="build/fuzz/findings/$name-" \
        "build/fuzz/work/$name" $seeds >"build/fuzz/$name.log" 2>&1 &
    pids+=("$!:$name")
done

failed=0
for entry in "${pids[@]}"; do
    pid="${entry%%:*}"
    name="${entry#*:}"
    if wait "$pid"; then
        echo "fuzz: $name clean for ${seconds} s ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "build/fuzz/$name.log" | grep -o '[0-9]*$') runs)"
    else
        echo "fuzz: $name FOUND A FAULT (build/fuzz/$name.log, build/fuzz/findings/):"
        tail -n 40 "build/fuzz/$name.log"
        failed=1
    fi
done
exit "$failed"

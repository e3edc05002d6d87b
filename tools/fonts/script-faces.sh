#!/usr/bin/env bash
# Makes the interface's faces for the scripts its own font lacks or draws only in part
# (Devanagari, Bengali; Arabic, whose Urdu letters it lacks): each
# is Noto Sans cut to Latin (names, digits, punctuation) merged with the script's Noto face,
# so that one face draws a whole label. Needs fonts-noto-core and fonttools; writes
# assets/fonts/ui-deva*.ttf, ui-beng*.ttf and ui-arab*.ttf.
set -euo pipefail
noto=/usr/share/fonts/truetype/noto
out="$(cd "$(dirname "$0")/../.." && pwd)/assets/fonts"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for weight in Regular Bold; do
    pyftsubset "$noto/NotoSans-$weight.ttf" --unicodes=U+0020-007E,U+00A0-017F,U+2000-206F \
        --layout-features='*' --output-file="$work/latin-$weight.ttf"
    suffix=$([ "$weight" = Bold ] && echo "-bold" || true)
    for pair in deva:Devanagari beng:Bengali arab:Arabic; do
        pyftmerge --output-file="$out/ui-${pair%%:*}$suffix.ttf" \
            "$work/latin-$weight.ttf" "$noto/NotoSans${pair#*:}-$weight.ttf"
    done
done
cp /usr/share/doc/fonts-noto-core/copyright "$out/LICENSE-Noto.txt"

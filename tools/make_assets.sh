#!/bin/sh
# Regenerates the whole art and sound pack into assets/ from scratch.
# Needs python3-pil (for /usr/bin/python3), espeak-ng, sox, vorbis-tools and fonts-dejavu-core.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
gen="$root/tools/assets"
py=/usr/bin/python3

for tool in espeak-ng sox soxi oggenc; do
    command -v "$tool" >/dev/null || { echo "make_assets: $tool is missing" >&2; exit 1; }
done
"$py" -c "import PIL" || { echo "make_assets: python3-pil is missing" >&2; exit 1; }

rm -rf "$root/assets/pictures" "$root/assets/sounds" "$root/assets/data" "$root/assets/fonts"
rm -rf "$root/build-assets/sound-work"

cd "$gen"
"$py" make_boards.py
"$py" make_pieces.py
"$py" make_characters.py
"$py" make_ui.py
"$py" make_cues.py
"$py" make_race.py
"$py" make_sounds.py
"$py" make_data.py

fonts="$root/assets/fonts"
mkdir -p "$fonts"
cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$fonts/ui.ttf"
"$root/tools/fonts/script-faces.sh"
cp /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf "$fonts/ui-bold.ttf"
cp /usr/share/doc/fonts-dejavu-core/copyright "$fonts/LICENSE-DejaVu.txt"

"$py" contact_sheet.py "$root/build-assets/contact_sheet.png"
echo "make_assets: pack written to $root/assets"

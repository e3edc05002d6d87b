#!/usr/bin/env bash
# Unpacks the Debian package into a temporary root (dpkg -x) and runs the game installed
# there, as a moved install: --help (every option of it in the man page), a seeded headless
# match to its report (the same bytes as REFERENCE_LUDO's, when given), and the window under
# a virtual display from the splash to the main menu (its modules and pack found relative to
# the program). Nothing may be written into the install; settings go to the user's folder.
#   tools/package_check.sh DEB [REFERENCE_LUDO]
set -euo pipefail

deb=$1
reference=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root="$work/root"
dpkg -x "$deb" "$root"
ludo=$(find "$root/usr" -path '*bin/ludo' -o -path '*games/ludo' | head -1)
export HOME="$work/home"
unset XDG_DATA_HOME
mkdir -p "$HOME"
(cd "$root" && find . | sort) >"$work/files-before"
fail() { echo "package check: $*" >&2; exit 1; }

"$ludo" --help >"$work/help.txt" || fail "--help ended with $?"
# The page's source with roff's escaped dashes read as dashes.
gzip -dc "$root"/usr/share/man/man6/ludo.6.gz | sed 's/\\-/-/g' >"$work/man.txt"
for option in $(grep -o -- '--[a-z-]*' "$work/help.txt" | sort -u); do
    grep -q -- "$option" "$work/man.txt" || fail "the man page does not mention $option"
done

seats=ai:tovrine,ai:plumco,ai:vessaly,ai:gorrant
match=(--headless --network offline --seed 7 --scene BoardScene --seats "$seats")
"$ludo" "${match[@]}" --report "$work/report.json" >"$work/match.log" 2>&1 ||
    fail "the seeded match ended with $?: $(tail -5 "$work/match.log")"
if [ -n "$reference" ]; then
    "$reference" "${match[@]}" --data-dir "$work/reference" --report "$work/expected.json" \
        >/dev/null 2>&1 || fail "the reference program ended with $?"
    cmp -s "$work/report.json" "$work/expected.json" ||
        fail "the installed program's report differs from $reference's"
fi

printf 'until-scene MainMenu 30\nscreenshot %s\nquit\n' "$work/menu.png" >"$work/menu.txt"
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$ludo" --network offline --script "$work/menu.txt" >"$work/window.log" 2>&1 ||
    fail "the window run ended with $?: $(tail -5 "$work/window.log")"
[ -s "$work/menu.png" ] || fail "the window run took no screenshot"

(cd "$root" && find . | sort) >"$work/files-after"
diff -u "$work/files-before" "$work/files-after" >&2 || fail "the game wrote into its install"
[ -d "$HOME/.local/share/ludo/ludo" ] || fail "no data folder under $HOME/.local/share"
echo "package check: the unpacked install runs (--help, a seeded match, the window to the menu)"

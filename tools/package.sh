#!/usr/bin/env bash
# Builds the Debian package build/package/ludo_<version>_amd64.deb (a release build installed
# under /usr, packed by CPack) and checks it with lintian and appstreamcli.
#   tools/package.sh [--check]   --check also unpacks it into a temporary root and runs the
#                                installed game there (tools/package_check.sh)
set -euo pipefail
cd "$(dirname "$0")/.."

check=0
case "${1:-}" in
    --check) check=1 ;;
    "") ;;
    *) echo "usage: tools/package.sh [--check]" >&2; exit 2 ;;
esac

tools/install-deps.sh --package
build=build/package
# Debian's hardening (fortified functions, read-only relocations bound at start), without its
# -g and -O2: the release build's -O3 stands and the package carries no debug information.
flag() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
cxxflags="$(flag CPPFLAGS) $(flag CXXFLAGS | sed -e 's/\(^\| \)-g\( \|$\)/ /' -e 's/-O2//')"
# Debian keeps games' programs in /usr/games; the rest of the layout is the install's own.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_INSTALL_BINDIR=games "-DCMAKE_CXX_FLAGS=$cxxflags" \
    "-DCMAKE_EXE_LINKER_FLAGS=$(flag LDFLAGS)" "-DCMAKE_MODULE_LINKER_FLAGS=$(flag LDFLAGS)" \
    "-DCMAKE_SHARED_LINKER_FLAGS=$(flag LDFLAGS)" \
    -DLUDO_PACK_FROM_SOURCE=OFF -DLUDO_BUILD_TESTS=OFF -DLUDO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"${LUDO_JOBS:-$(nproc)}"
rm -f "$build"/ludo_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/ludo_*_amd64.deb)

# No error may stand; warnings and notes are printed for whoever packages next.
lintian --fail-on error --tag-display-limit 0 "$deb"
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg -x "$deb" "$unpacked"
appstreamcli validate --no-net "$unpacked"/usr/share/metainfo/*.metainfo.xml
desktop-file-validate "$unpacked"/usr/share/applications/*.desktop
echo "package: $deb ($(du -k "$deb" | cut -f1) KiB), Depends: $(dpkg-deb -f "$deb" Depends)"
if [ "$check" -eq 1 ]; then
    # The reports must be the bytes the development build writes.
    reference=""
    for built in build/debug/ludo build/release/ludo; do
        if [ -x "$built" ]; then
            reference=$built
            break
        fi
    done
    tools/package_check.sh "$deb" $reference
fi

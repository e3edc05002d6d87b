#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test; skips what is there.
#   --web        also what the web build needs (emscripten)
#   --web-tests  also the browser its tests run in (headless Chromium and its WebDriver)
#   --package    also what tools/package.sh needs to build and check the Debian package
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev libvorbis-dev libpng-dev
    libfribidi-dev libcurl4-openssl-dev nlohmann-json3-dev libsodium-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth openssl
    gettext fonts-noto-core
    tesseract-ocr tesseract-ocr-eng tesseract-ocr-spa tesseract-ocr-por tesseract-ocr-fra
    tesseract-ocr-ind tesseract-ocr-tur
    clang libclang-rt-14-dev
)
for group in "$@"; do
    case "$group" in
        --web) packages+=(emscripten python3 fonttools pngquant debian-archive-keyring util-linux
            autoconf automake libtool) ;;
        --web-tests) packages+=(chromium chromium-driver python3) ;;
        --package) packages+=(dpkg-dev fakeroot help2man lintian appstream desktop-file-utils) ;;
        *) echo "install-deps: unknown option $group" >&2; exit 2 ;;
    esac
done

missing=()
# Node and npm run the local back end of the integration tests; a Node from elsewhere that
# brings its own npm is kept.
if ! command -v npm >/dev/null 2>&1; then
    missing+=(nodejs npm)
fi
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

web=0
for group in "$@"; do
    if [ "$group" = --web ]; then
        web=1
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
fi

# The web build's script optimiser, a release of emscripten 3.1.6's time (pinned by its
# package-lock.json), installed again only when the lock changed.
if [ "$web" -eq 1 ]; then
    closure=tools/web/closure
    cd "$(dirname "$0")/.."
    if ! cmp -s "$closure/package-lock.json" "$closure/node_modules/.installed-lock.json"; then
        (cd "$closure" && npm ci --ignore-scripts --no-audit --no-fund &&
            cp package-lock.json node_modules/.installed-lock.json)
    fi
fi

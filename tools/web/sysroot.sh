#!/usr/bin/env bash
# Builds the libraries the game needs for the web (SDL2 and its family, FreeType, HarfBuzz,
# FriBidi, libpng, zlib, Ogg Vorbis, libsodium) from Debian bookworm's source packages with
# emscripten, into a sysroot outside the build tree. A finished sysroot is reused; a changed
# recipe (this file) builds a new one. Prints the sysroot's path on the last line.
#   LUDO_WEB_CACHE  where sources and sysroots are kept (default ~/.cache/ludo-web)
#   LUDO_WEB_JOBS   parallel compile jobs of each library (default 4; up to four build at once)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
cache=${LUDO_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ludo-web}
jobs=${LUDO_WEB_JOBS:-4}
recipe=$(sha256sum "$here/sysroot.sh" | cut -c1-12)
sysroot="$cache/sysroot-$recipe"

if [ -f "$sysroot/.complete" ]; then
    echo "$sysroot"
    exit 0
fi

# Source package, upstream version expected in bookworm.
packages=(
    "zlib 1.2.13" "libpng1.6 1.6.39" "freetype 2.12.1" "harfbuzz 6.0.0" "fribidi 1.0.8"
    "libogg 1.3.5" "libvorbis 1.3.7" "libsdl2 2.26.5" "libsdl2-image 2.6.3"
    "libsdl2-mixer 2.6.2" "libsdl2-ttf 2.20.1" "libsodium 1.0.18"
)

# Sources come through apt from bookworm's signed index, kept in a private apt state so the
# machine's own apt configuration is left alone.
fetch_sources() {
    local apt="$cache/apt" sources="$cache/sources"
    mkdir -p "$apt/lists/partial" "$apt/archives/partial" "$sources"
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg]" \
        "http://deb.debian.org/debian bookworm main" >"$apt/sources.list"
    local options=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=/nonexistent"
        -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt" -o "Debug::NoLocking=1"
        -o "APT::Sandbox::User=$(id -un)")
    local wanted=()
    for entry in "${packages[@]}"; do
        set -- $entry
        if ! ls "$sources/$1"_*.orig.tar.* >/dev/null 2>&1; then
            wanted+=("$1")
        fi
    done
    if [ ${#wanted[@]} -gt 0 ]; then
        apt-get "${options[@]}" -q update
        (cd "$sources" && apt-get "${options[@]}" -q source --download-only "${wanted[@]}")
    fi
}

# Unpack a source package's upstream tarball into the work folder; prints the folder.
unpack() {
    local name=$1 version=$2 tarball
    tarball=$(ls "$cache/sources/$name"_*.orig.tar.* | grep -v -- '-ft2' | head -1)
    case "$tarball" in
        *"$version"*) ;;
        *) echo "web: $tarball is not version $version" >&2; exit 1 ;;
    esac
    local top
    top=$(tar tf "$tarball" | head -1 | cut -d/ -f1)
    tar xf "$tarball" -C "$work"
    echo "$work/$top"
}

# Libraries build for speed unless the caller sets build_type (MinSizeRel: for size).
cmake_build() {
    local source=$1
    shift
    emcmake cmake -S "$source" -B "$source/build" -G Ninja \
        -DCMAKE_BUILD_TYPE="${build_type:-Release}" \
        -DCMAKE_INSTALL_PREFIX="$stage" -DCMAKE_PREFIX_PATH="$stage" \
        -DCMAKE_FIND_ROOT_PATH="$stage" -DBUILD_SHARED_LIBS=OFF "$@" >"$source/configure.log" 2>&1 ||
        { tail -40 "$source/configure.log" >&2; return 1; }
    cmake --build "$source/build" -j "$jobs" >"$source/build.log" 2>&1 ||
        { tail -40 "$source/build.log" >&2; return 1; }
    cmake --install "$source/build" >/dev/null
}

export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
export CFLAGS="-O2" CXXFLAGS="-O2"
mkdir -p "$cache"
# One build at a time per cache; a second caller waits and then finds it done.
exec 9>"$cache/.lock"
flock 9
if [ -f "$sysroot/.complete" ]; then
    echo "$sysroot"
    exit 0
fi
fetch_sources
work=$(mktemp -d "$cache/work.XXXXXX")
# The libraries' CMake packages hold absolute paths: they are installed where they stay, and
# a sysroot counts only once it is marked complete.
stage="$sysroot"
rm -rf "$stage"
trap 'rm -rf "$work"' EXIT
started=$(date +%s)

# zlib: its CMake build needs a file the Debian tarball lacks; its own configure serves.
build_zlib() {
    local src
    src=$(unpack zlib 1.2.13)
    (cd "$src" && emconfigure ./configure --static --prefix="$stage" >configure.log 2>&1 &&
        emmake make -j "$jobs" libz.a >build.log 2>&1 && emmake make install >/dev/null 2>&1) ||
        { tail -40 "$src/configure.log" "$src/build.log" >&2; return 1; }
}

build_png() {
    cmake_build "$(unpack libpng1.6 1.6.39)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
        -DPNG_EXECUTABLES=OFF -DZLIB_ROOT="$stage" -DM_LIBRARY=""
}

# Drawing text, shaping it and the SDL family are not on any hot path of the game: they are
# built for size, which keeps the program's download within its budget. The decoders of
# pictures and sounds stay built for speed.
# FreeType with what the pack's fonts need alone: TrueType outlines (the sfnt tables), the
# auto-hinter (the web's fonts are cut without hinting instructions, so FreeType hints them
# with it either way) and the smooth renderer. No other font format, no bytecode interpreter,
# no variations, colour, bitmaps or compressed fonts.
build_freetype() {
    local src
    src=$(unpack freetype 2.12.1)
    cat >"$src/include/freetype/config/ftmodule.h" <<'MODULES'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
MODULES
    local option
    for option in FT_CONFIG_OPTION_USE_LZW FT_CONFIG_OPTION_USE_ZLIB FT_CONFIG_OPTION_MAC_FONTS \
        FT_CONFIG_OPTION_GUESSING_EMBEDDED_RFORK FT_CONFIG_OPTION_INCREMENTAL FT_CONFIG_OPTION_SVG \
        TT_CONFIG_OPTION_EMBEDDED_BITMAPS TT_CONFIG_OPTION_COLOR_LAYERS \
        TT_CONFIG_OPTION_BYTECODE_INTERPRETER TT_CONFIG_OPTION_SUBPIXEL_HINTING \
        TT_CONFIG_OPTION_GX_VAR_SUPPORT TT_CONFIG_OPTION_BDF; do
        sed -i -E "s@^#define $option( .*)?\$@/* #undef $option */@" \
            "$src/include/freetype/config/ftoption.h"
    done
    build_type=MinSizeRel cmake_build "$src" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
        -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_ZLIB=ON
}

# HarfBuzz without what shaping the pack's fonts never reaches: the tables they do not have
# (AAT, CFF, colour, bitmaps, variations, vertical metrics, MATH, BASE) and the interfaces
# the game does not call (drawing, buffer serialising and messages, opening files).
build_harfbuzz() {
    local src
    src=$(unpack harfbuzz 6.0.0)
    cat >"$src/src/config-override.h" <<'CONFIG'
#define HB_DISABLE_DEPRECATED
#define HB_NO_AAT
#define HB_NO_ATEXIT
#define HB_NO_BASE
#define HB_NO_BITMAP
#define HB_NO_BORING_EXPANSION
#define HB_NO_BUFFER_MESSAGE
#define HB_NO_BUFFER_SERIALIZE
#define HB_NO_BUFFER_VERIFY
#define HB_NO_CFF
#define HB_NO_COLOR
#define HB_NO_DRAW
#define HB_NO_ERRNO
#define HB_NO_FACE_COLLECT_UNICODES
#define HB_NO_GETENV
#define HB_NO_LAYOUT_COLLECT_GLYPHS
#define HB_NO_LAYOUT_FEATURE_PARAMS
#define HB_NO_LAYOUT_UNUSED
#define HB_NO_MATH
#define HB_NO_META
#define HB_NO_MMAP
#define HB_NO_NAME
#define HB_NO_OPEN
#define HB_NO_OT_FONT_GLYPH_NAMES
#define HB_NO_STYLE
#define HB_NO_VAR
#define HB_NO_VERTICAL
CONFIG
    CXXFLAGS="$CXXFLAGS -DHAVE_CONFIG_OVERRIDE_H" build_type=MinSizeRel cmake_build "$src" \
        -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF \
        -DHB_BUILD_UTILS=OFF
}

# FriBidi: configure knows no emscripten triple; wasm32 is close enough for what it checks.
build_fribidi() {
    local src
    src=$(unpack fribidi 1.0.8)
    (cd "$src" && emconfigure ./configure --host=wasm32-unknown-none --prefix="$stage" \
        --disable-shared --enable-static --disable-docs >configure.log 2>&1 &&
        emmake make -j "$jobs" -C lib >build.log 2>&1 && emmake make -C lib install >/dev/null &&
        emmake make install-pkgconfigDATA >/dev/null) ||
        { tail -40 "$src/configure.log" "$src/build.log" >&2; return 1; }
}

# libogg: its type-size checks cannot run emscripten's programs, so the sizes are given.
build_ogg() {
    cmake_build "$(unpack libogg 1.3.5)" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF \
        -DINT16_SIZE=2 -DUINT16_SIZE=2 -DU_INT16_SIZE=2 -DINT32_SIZE=4 -DUINT32_SIZE=4 \
        -DU_INT32_SIZE=4 -DINT64_SIZE=8 -DSHORT_SIZE=2 -DINT_SIZE=4 -DLONG_SIZE=4 \
        -DLONG_LONG_SIZE=8 -DHAVE_INT16_SIZE=TRUE -DHAVE_UINT16_SIZE=TRUE \
        -DHAVE_INT32_SIZE=TRUE -DHAVE_UINT32_SIZE=TRUE -DHAVE_INT64_SIZE=TRUE
}

# libvorbis decodes alone: its tables of the stages' functions leave out the encoder's (packing
# headers, analysis, classifying and coding residues), which the game never calls and which
# would otherwise be linked in through those tables.
build_vorbis() {
    local src
    src=$(unpack libvorbis 1.3.7)
    sed -i -e 's/^  &mapping0_pack,$/  NULL,/' -e 's/^  &mapping0_forward,$/  NULL,/' \
        "$src/lib/mapping0.c"
    sed -i -e 's/^  &floor1_pack,&floor1_unpack,/  NULL,\&floor1_unpack,/' "$src/lib/floor1.c"
    sed -i -E -e 's/^  &res0_pack,$/  NULL,/' -e 's/^  &res[12]_(class|forward),$/  NULL,/' \
        "$src/lib/res0.c"
    if grep -E -q '&(mapping0_(pack|forward)|floor1_pack|res0_pack|res[12]_(class|forward)),' \
            "$src/lib/mapping0.c" "$src/lib/floor1.c" "$src/lib/res0.c"; then
        echo "web: libvorbis's tables are not as expected" >&2
        return 1
    fi
    cmake_build "$src" -DOGG_ROOT="$stage"
}

# SDL without what the game never calls in the browser: no YUV or RLE surfaces, no game
# controllers, and text converted with SDL's own UTF-8 routines (the C library's iconv carries
# large tables of East Asian encodings). The software renderer stays: a browser without WebGL
# still draws the game with it.
build_sdl() {
    CFLAGS="$CFLAGS -DSDL_HAVE_YUV=0 -DSDL_HAVE_RLE=0" build_type=MinSizeRel \
        cmake_build "$(unpack libsdl2 2.26.5)" \
        -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_SYSTEM_ICONV=OFF \
        -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF \
        -DSDL_DISKAUDIO=OFF -DSDL_OFFSCREEN=OFF
}

# SDL2_image reads and writes PNG alone: the pack's pictures, the sponsor's and the
# screenshots are PNG.
build_sdl_image() {
    build_type=MinSizeRel cmake_build "$(unpack libsdl2-image 2.6.3)" -DSDL2IMAGE_VENDORED=OFF \
        -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=OFF \
        -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
        -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_BMP=OFF \
        -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
        -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
        -DSDL2IMAGE_XV=OFF
}

# SDL2_mixer: Ogg Vorbis through vorbisfile, linked in (the web has no dynamic loading).
build_sdl_mixer() {
    build_type=MinSizeRel cmake_build "$(unpack libsdl2-mixer 2.6.2)" -DSDL2MIXER_VENDORED=OFF \
        -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VORBIS=VORBISFILE \
        -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF \
        -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_CMD=OFF \
        -DSDL2MIXER_WAVPACK=OFF
}

build_sdl_ttf() {
    build_type=MinSizeRel cmake_build "$(unpack libsdl2-ttf 2.20.1)" -DSDL2TTF_VENDORED=OFF \
        -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF
}

# libsodium (the rooms' dice commitments): Debian's tarball is the source tree, whose
# configure autogen.sh makes (autoconf, automake, libtool); no assembly, no threads.
build_sodium() {
    local src
    src=$(unpack libsodium 1.0.18)
    (cd "$src" && ./autogen.sh -s >autogen.log 2>&1 &&
        emconfigure ./configure --host=wasm32-unknown-none --prefix="$stage" --disable-shared \
            --enable-static --disable-ssp --disable-asm --without-pthreads >configure.log 2>&1 &&
        emmake make -j "$jobs" >build.log 2>&1 && emmake make install >/dev/null 2>&1) ||
        { tail -40 "$src/autogen.log" "$src/configure.log" "$src/build.log" >&2; return 1; }
}

# Run build steps side by side, each a chain of steps in order; fails if any step fails.
side_by_side() {
    local pids=() chain pid failed=0
    for chain in "$@"; do
        (for step in $chain; do "$step" || exit 1; done) &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do
        wait "$pid" || failed=1
    done
    return $failed
}

side_by_side "build_zlib build_png build_freetype build_harfbuzz" "build_fribidi" \
    "build_ogg build_vorbis build_sodium" "build_sdl"
side_by_side build_sdl_image build_sdl_mixer build_sdl_ttf

# nlohmann-json is headers only: the machine's copy (nlohmann-json3-dev) serves.
cp -r /usr/include/nlohmann "$stage/include/"
touch "$stage/.complete"
echo "web: sysroot built in $(($(date +%s) - started)) s" >&2
echo "$sysroot"

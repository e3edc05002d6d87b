# The web build: the libraries come from the sysroot that tools/web/sysroot.sh builds with
# emscripten, under the same target names the desktop build finds through pkg-config.
if(NOT LUDO_WEB_SYSROOT)
    message(FATAL_ERROR "Set LUDO_WEB_SYSROOT to the sysroot of tools/web/sysroot.sh (tools/web.sh does)")
endif()
# A new sysroot (a changed recipe) replaces everything an earlier configure found in an older
# one beside it; otherwise the build would mix libraries of both.
get_filename_component(LUDO_WEB_SYSROOTS "${LUDO_WEB_SYSROOT}" DIRECTORY)
get_cmake_property(cached CACHE_VARIABLES)
foreach(variable ${cached})
    get_property(value CACHE ${variable} PROPERTY VALUE)
    string(FIND "${value}" "${LUDO_WEB_SYSROOTS}/sysroot-" older)
    string(FIND "${value}" "${LUDO_WEB_SYSROOT}" current)
    if(older EQUAL 0 AND NOT current EQUAL 0)
        unset(${variable} CACHE)
    endif()
endforeach()
list(PREPEND CMAKE_FIND_ROOT_PATH "${LUDO_WEB_SYSROOT}")
list(PREPEND CMAKE_PREFIX_PATH "${LUDO_WEB_SYSROOT}")

find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(Threads REQUIRED)

# One imported target under the desktop's name, linking what the sysroot provides.
function(ludo_web_target name)
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    target_link_libraries(${name} INTERFACE ${ARGN})
endfunction()

ludo_web_target(PkgConfig::SDL2 SDL2::SDL2-static)
ludo_web_target(PkgConfig::SDL2_IMAGE SDL2_image::SDL2_image-static)
# Its CMake package leaves out the Ogg Vorbis libraries it was built with.
ludo_web_target(PkgConfig::SDL2_MIXER SDL2_mixer::SDL2_mixer-static
    "${LUDO_WEB_SYSROOT}/lib/libvorbisfile.a" "${LUDO_WEB_SYSROOT}/lib/libvorbis.a"
    "${LUDO_WEB_SYSROOT}/lib/libogg.a")
ludo_web_target(PkgConfig::SDL2_TTF SDL2_ttf::SDL2_ttf-static)
ludo_web_target(PkgConfig::VORBISFILE "${LUDO_WEB_SYSROOT}/lib/libvorbisfile.a"
    "${LUDO_WEB_SYSROOT}/lib/libvorbis.a" "${LUDO_WEB_SYSROOT}/lib/libogg.a")
ludo_web_target(PkgConfig::FRIBIDI "${LUDO_WEB_SYSROOT}/lib/libfribidi.a")
target_include_directories(PkgConfig::FRIBIDI INTERFACE "${LUDO_WEB_SYSROOT}/include/fribidi")
ludo_web_target(PkgConfig::SODIUM "${LUDO_WEB_SYSROOT}/lib/libsodium.a")
target_include_directories(PkgConfig::SODIUM INTERFACE "${LUDO_WEB_SYSROOT}/include")
# The browser's fetch serves the network on the web; there is no libcurl.
ludo_web_target(CURL::libcurl)
ludo_web_target(nlohmann_json::nlohmann_json)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE "${LUDO_WEB_SYSROOT}/include")

# The JSON library's exceptions are WebAssembly's own (every browser has had them since 2022):
# less code than emscripten's emulation through JavaScript, and no detour through JavaScript
# for each call that may throw.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# Its C++ library keeps coroutines in std::experimental (platform/engine/Coroutine.h), which
# its compiler warns is going away.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# The program's download: compiled and linked for size first, optimised across the whole
# program at the link (LTO), so that what the web build never calls is left out.
add_compile_options($<$<CONFIG:MinSizeRel>:-Oz> $<$<CONFIG:MinSizeRel>:-flto>)
add_link_options($<$<CONFIG:MinSizeRel>:-Oz> $<$<CONFIG:MinSizeRel>:-flto>)
# The link's optimiser runs its passes again until they shrink the program no more (4 KB).
add_link_options("$<$<CONFIG:MinSizeRel>:SHELL:-s BINARYEN_EXTRA_PASSES=--converge>")

# The web pack's fonts, without hinting, which a phone's screen does not need. The interface
# faces come with the splash, so they are cut to what the game writes: every letter of its
# catalogues, with Latin-1, Latin Extended-A, punctuation and the euro beside them (about a
# tenth of the whole faces). The desktop pack keeps the whole faces. Cut in
# ludo_web_executable, where the pack's folder is known.
find_program(LUDO_PYFTSUBSET pyftsubset REQUIRED)
set(LUDO_WEB_FONTS "${CMAKE_BINARY_DIR}/pack-fonts")
set(LUDO_WEB_FONT_RANGES "U+0020-007E,U+00A0-017F,U+2000-206F,U+20AC,U+FFFD")
# The web pack's own copies of the pictures and data files (pack_parts.py copy): pictures with a
# palette where they look the same, about a third of the bytes a phone downloads for them, and
# data files without their spaces, half the text the first frame waits to read.
find_program(LUDO_PNGQUANT pngquant REQUIRED)
set(LUDO_WEB_COPIES "${CMAKE_BINARY_DIR}/pack-copies")
# The game's script is optimised as a whole at the link (emcc --closure 1): a third fewer
# bytes gzipped. Debian's optimiser is too old for emscripten, so a release of its time
# (v20220104) is pinned in tools/web/closure (npm ci there; tools/install-deps.sh --web does it).
find_program(LUDO_CLOSURE google-closure-compiler
    PATHS "${CMAKE_SOURCE_DIR}/tools/web/closure/node_modules/.bin" NO_DEFAULT_PATH)
if(NOT LUDO_CLOSURE)
    message(FATAL_ERROR "The web build's script optimiser is missing: tools/install-deps.sh --web "
        "installs it (npm ci in tools/web/closure)")
endif()

# Link the program for the browser: the pack preloaded from ludo.data, settings kept in
# IndexedDB, our own page (tools/web/page) around ludo.js.
function(ludo_web_executable target)
    set(page "${CMAKE_SOURCE_DIR}/tools/web/page")
    set(web_fonts "")
    # The Devanagari and Bengali faces, cut to Latin and to what their catalogue writes; the
    # Arabic one keeps the presentation forms the right-to-left shaper writes.
    foreach(pair "ui-deva:hi" "ui-deva-bold:hi" "ui-beng:bn" "ui-beng-bold:bn" "ui-arab:ar"
            "ui-arab-bold:ar")
        string(REPLACE ":" ";" pair "${pair}")
        list(GET pair 0 face)
        list(GET pair 1 language)
        add_custom_command(OUTPUT "${LUDO_WEB_FONTS}/${face}.ttf"
            COMMAND ${CMAKE_COMMAND} -E make_directory "${LUDO_WEB_FONTS}"
            COMMAND ${LUDO_PYFTSUBSET} "${LUDO_ASSETS_SOURCE}/fonts/${face}.ttf"
                "--text-file=${LUDO_ASSETS_SOURCE}/locale/${language}.po"
                "--unicodes=U+0020-007E,U+00A0-00FF,U+2000-206F,U+0600-06FF,U+FB50-FDFF,U+FE70-FEFF"
                "--layout-features=*"
                --no-hinting --desubroutinize "--output-file=${LUDO_WEB_FONTS}/${face}.ttf"
            DEPENDS "${LUDO_ASSETS_SOURCE}/fonts/${face}.ttf"
                "${LUDO_ASSETS_SOURCE}/locale/${language}.po"
            COMMENT "Cutting the web pack's font ${face}.ttf" VERBATIM)
        list(APPEND web_fonts "${LUDO_WEB_FONTS}/${face}.ttf")
    endforeach()
    set(parts "${CMAKE_SOURCE_DIR}/tools/web/pack_parts.py")
    file(GLOB catalogues CONFIGURE_DEPENDS "${LUDO_ASSETS_SOURCE}/locale/*.po")
    set(letters "${CMAKE_BINARY_DIR}/pack-letters.txt")
    add_custom_command(OUTPUT "${letters}"
        COMMAND python3 "${parts}" text "${letters}" ${catalogues}
        DEPENDS ${catalogues} "${parts}" VERBATIM)
    foreach(face ui ui-bold)
        add_custom_command(OUTPUT "${LUDO_WEB_FONTS}/${face}.ttf"
            COMMAND ${CMAKE_COMMAND} -E make_directory "${LUDO_WEB_FONTS}"
            COMMAND ${LUDO_PYFTSUBSET} "${LUDO_ASSETS_SOURCE}/fonts/${face}.ttf"
                "--text-file=${letters}" "--unicodes=${LUDO_WEB_FONT_RANGES}"
                "--layout-features=*" --no-hinting --desubroutinize
                "--output-file=${LUDO_WEB_FONTS}/${face}.ttf"
            DEPENDS "${LUDO_ASSETS_SOURCE}/fonts/${face}.ttf" "${letters}"
            COMMENT "Cutting the web pack's font ${face}.ttf" VERBATIM)
        list(APPEND web_fonts "${LUDO_WEB_FONTS}/${face}.ttf")
    endforeach()
    add_custom_command(OUTPUT "${LUDO_WEB_FONTS}/LICENSE-DejaVu.txt"
        COMMAND ${CMAKE_COMMAND} -E copy "${LUDO_ASSETS_SOURCE}/fonts/LICENSE-DejaVu.txt"
            "${LUDO_WEB_FONTS}/LICENSE-DejaVu.txt"
        DEPENDS "${LUDO_ASSETS_SOURCE}/fonts/LICENSE-DejaVu.txt" VERBATIM)
    list(APPEND web_fonts "${LUDO_WEB_FONTS}/LICENSE-DejaVu.txt")
    add_custom_command(OUTPUT "${LUDO_WEB_FONTS}/LICENSE-Noto.txt"
        COMMAND ${CMAKE_COMMAND} -E copy "${LUDO_ASSETS_SOURCE}/fonts/LICENSE-Noto.txt"
            "${LUDO_WEB_FONTS}/LICENSE-Noto.txt"
        DEPENDS "${LUDO_ASSETS_SOURCE}/fonts/LICENSE-Noto.txt" VERBATIM)
    list(APPEND web_fonts "${LUDO_WEB_FONTS}/LICENSE-Noto.txt")
    add_custom_target(web_fonts DEPENDS ${web_fonts})
    file(GLOB_RECURSE copied RELATIVE "${LUDO_ASSETS_SOURCE}" CONFIGURE_DEPENDS
         "${LUDO_ASSETS_SOURCE}/*.png" "${LUDO_ASSETS_SOURCE}/*.json")
    set(web_copies "")
    foreach(file ${copied})
        add_custom_command(OUTPUT "${LUDO_WEB_COPIES}/${file}"
            COMMAND python3 "${parts}" copy "${LUDO_PNGQUANT}"
                "${LUDO_ASSETS_SOURCE}/${file}" "${LUDO_WEB_COPIES}/${file}"
            DEPENDS "${LUDO_ASSETS_SOURCE}/${file}" "${parts}" VERBATIM)
        list(APPEND web_copies "${LUDO_WEB_COPIES}/${file}")
    endforeach()
    add_custom_target(web_copies DEPENDS ${web_copies})
    # The pack in parts (tools/web/pack_parts.py): the splash's is linked in as ludo.data, the
    # others (ludo-PART.data and its loader ludo-PART.js) stream in behind the first scenes,
    # with a table of the sizes of their pictures in the first.
    execute_process(COMMAND python3 "${parts}" first "${LUDO_ASSETS_SOURCE}" "${LUDO_WEB_FONTS}"
            "${LUDO_WEB_COPIES}" "${CMAKE_BINARY_DIR}/pack-sizes/pictures/streaming-sizes.txt"
        OUTPUT_VARIABLE first_part COMMAND_ERROR_IS_FATAL ANY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${parts}")
    set(pack_files "")
    foreach(entry ${first_part})
        list(APPEND pack_files "SHELL:${entry}")
    endforeach()
    file(GLOB_RECURSE pack_sources CONFIGURE_DEPENDS "${LUDO_ASSETS_SOURCE}/*")
    set(later_parts "")
    foreach(part menu faces board sounds)
        list(APPEND later_parts "${CMAKE_BINARY_DIR}/ludo-${part}.data"
             "${CMAKE_BINARY_DIR}/ludo-${part}.js")
    endforeach()
    add_custom_command(
        OUTPUT "${CMAKE_BINARY_DIR}/pack-sizes/pictures/streaming-sizes.txt"
            "${CMAKE_BINARY_DIR}/ludo-parts.txt" ${later_parts}
        COMMAND python3 "${parts}" pack "${LUDO_ASSETS_SOURCE}" "${LUDO_WEB_FONTS}"
            "${LUDO_WEB_COPIES}" "${CMAKE_BINARY_DIR}" "${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py"
            "${CMAKE_BINARY_DIR}/pack-sizes/pictures/streaming-sizes.txt"
        WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
        DEPENDS ${pack_sources} ${web_fonts} ${web_copies} "${parts}"
        COMMENT "Packing the web pack's later parts" VERBATIM)
    add_custom_target(web_parts DEPENDS "${CMAKE_BINARY_DIR}/ludo-parts.txt")
    add_dependencies(web_parts web_fonts web_copies)
    add_dependencies(${target} web_fonts web_copies web_parts)
    target_link_options(${target} PRIVATE
        "SHELL:-s ALLOW_MEMORY_GROWTH=1"
        "SHELL:-s ENVIRONMENT=web"
        "SHELL:-s FORCE_FILESYSTEM=1"
        # A status returned by main, or given when the browser's frames end, reaches the page.
        "SHELL:-s EXIT_RUNTIME=1"
        "SHELL:-s EXPORTED_RUNTIME_METHODS=[FS,callMain]"
        # The socket calls of its C library (network probe) need these, which 3.1.6 leaves out.
        "SHELL:-s EXPORTED_FUNCTIONS=[_main,_htons,_ntohs]"
        # SDL2 built outside emscripten's ports needs these helpers of its JavaScript.
        "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${page}/library_functions.json"
        # SDL's drawing uses no WebGL extension; enabling every one the browser has cost tens
        # of milliseconds before the first frame.
        "SHELL:-s GL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0"
        -lidbfs.js
        "SHELL:--pre-js ${page}/pre.js"
        # The names the page, the parts' loaders and the tests share with the script keep
        # their spelling through the optimiser.
        "SHELL:--closure 1"
        "SHELL:--closure-args=--externs=${CMAKE_SOURCE_DIR}/tools/web/closure/externs.js"
        ${pack_files})
    set_target_properties(${target} PROPERTIES SUFFIX ".js"
        # emcc finds the optimiser through its environment.
        RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env EM_CLOSURE_COMPILER=${LUDO_CLOSURE}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${page}/pre.js" "${page}/index.html"
                 "${CMAKE_SOURCE_DIR}/tools/web/closure/externs.js" "${LUDO_CLOSURE}"
                 "${page}/library_functions.json" "${page}/sw.js" "${page}/manifest.webmanifest"
                 "${CMAKE_SOURCE_DIR}/cmake/WebApp.cmake" "${CMAKE_BINARY_DIR}/ludo-parts.txt"
                 "${CMAKE_BINARY_DIR}/pack-sizes/pictures/streaming-sizes.txt" ${later_parts}
                 ${web_copies} "${CMAKE_SOURCE_DIR}/dist/icons/192x192/ludo.png"
                 "${CMAKE_SOURCE_DIR}/dist/icons/512x512/ludo.png" ${web_fonts})
    # The page, its service worker and manifest, stamped with this build's version.
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} "-DPAGE=${page}" "-DICONS=${CMAKE_SOURCE_DIR}/dist/icons"
            "-DOUT=$<TARGET_FILE_DIR:${target}>" -P "${CMAKE_SOURCE_DIR}/cmake/WebApp.cmake")
endfunction()

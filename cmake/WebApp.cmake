# Run after the web program is linked (cmake -P): gives this build its version, the hash of
# what the page downloads, and writes the page, the service worker that keeps that version
# offline, the web app manifest and its icons beside the program.
#   -DPAGE=tools/web/page -DICONS=dist/icons -DOUT=build/web
set(files index.html ludo.js ludo.wasm ludo.data ludo-sounds.js ludo-sounds.data
    manifest.webmanifest icons/192.png icons/512.png)
file(MAKE_DIRECTORY "${OUT}/icons")
configure_file("${PAGE}/manifest.webmanifest" "${OUT}/manifest.webmanifest" COPYONLY)
configure_file("${ICONS}/192x192/ludo.png" "${OUT}/icons/192.png" COPYONLY)
configure_file("${ICONS}/512x512/ludo.png" "${OUT}/icons/512.png" COPYONLY)
set(hashes "")
foreach(input "${PAGE}/index.html" "${PAGE}/sw.js" "${OUT}/ludo.js" "${OUT}/ludo.wasm"
        "${OUT}/ludo.data" "${OUT}/ludo-sounds.js" "${OUT}/ludo-sounds.data"
        "${OUT}/manifest.webmanifest" "${OUT}/icons/192.png" "${OUT}/icons/512.png")
    file(SHA256 "${input}" hash)
    string(APPEND hashes "${hash}")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 LUDO_WEB_VERSION)
file(SIZE "${OUT}/ludo-sounds.data" LUDO_WEB_SOUNDS_SIZE)
list(TRANSFORM files PREPEND "\"")
list(TRANSFORM files APPEND "\"")
list(JOIN files ", " LUDO_WEB_FILES)
set(LUDO_WEB_FILES "[${LUDO_WEB_FILES}]")
configure_file("${PAGE}/index.html" "${OUT}/index.html" @ONLY)
configure_file("${PAGE}/sw.js" "${OUT}/sw.js" @ONLY)

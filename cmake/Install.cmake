# The installed game, laid out by GNUInstallDirs: the program in bin/, any library of our own
# in lib/ludo/ (today none: the program links only the system's), the pack in share/ludo/,
# with its desktop entry, icons, AppStream metadata and man page. The program finds its pack
# relative to its own folder, so an install moved elsewhere (or unpacked into any root) still
# runs.
include(GNUInstallDirs)

option(LUDO_PACK_FROM_SOURCE "Let the program fall back to the source tree's pack (development)" ON)
set(LUDO_INSTALL_MODULEDIR "lib/ludo")
set(LUDO_INSTALL_PACKDIR "${CMAKE_INSTALL_DATADIR}/ludo")
set(LUDO_APP_ID "org.example.ludo")
set(dist "${CMAKE_SOURCE_DIR}/dist")

file(RELATIVE_PATH pack_from_program "${CMAKE_INSTALL_FULL_BINDIR}"
    "${CMAKE_INSTALL_PREFIX}/${LUDO_INSTALL_PACKDIR}")
file(RELATIVE_PATH modules_from_program "${CMAKE_INSTALL_FULL_BINDIR}"
    "${CMAKE_INSTALL_PREFIX}/${LUDO_INSTALL_MODULEDIR}")
target_compile_definitions(engine PRIVATE LUDO_PACK_FROM_PROGRAM="${pack_from_program}"
    LUDO_PACK_FROM_SOURCE=$<BOOL:${LUDO_PACK_FROM_SOURCE}>)

install(TARGETS ludo RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
# Whatever libraries of our own the build makes go beside each other under lib/ludo: modules
# the program opens, and shared libraries it links (found through its run path).
get_property(targets DIRECTORY "${CMAKE_SOURCE_DIR}" PROPERTY BUILDSYSTEM_TARGETS)
set(LUDO_INSTALLED_MODULES "")
foreach(target ${targets})
    get_target_property(kind ${target} TYPE)
    if(kind STREQUAL "MODULE_LIBRARY" OR kind STREQUAL "SHARED_LIBRARY")
        list(APPEND LUDO_INSTALLED_MODULES ${target})
        if(kind STREQUAL "SHARED_LIBRARY")
            set_target_properties(ludo PROPERTIES INSTALL_RPATH "$ORIGIN/${modules_from_program}")
        endif()
    endif()
endforeach()
if(LUDO_INSTALLED_MODULES)
    install(TARGETS ${LUDO_INSTALLED_MODULES} LIBRARY DESTINATION "${LUDO_INSTALL_MODULEDIR}")
endif()

install(DIRECTORY "${LUDO_ASSETS_SOURCE}/" DESTINATION "${LUDO_INSTALL_PACKDIR}"
    PATTERN README.md EXCLUDE)
install(FILES "${dist}/${LUDO_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${dist}/${LUDO_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
file(GLOB icon_sizes RELATIVE "${dist}/icons" "${dist}/icons/*")
foreach(size ${icon_sizes})
    install(FILES "${dist}/icons/${size}/ludo.png"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps")
endforeach()

# The man page is the program's own --help, with the description and files of dist/ludo.h2m.
find_program(LUDO_HELP2MAN help2man)
find_program(LUDO_GZIP gzip)
if(LUDO_HELP2MAN AND LUDO_GZIP)
    set(man "${CMAKE_BINARY_DIR}/man/ludo.6")
    add_custom_command(OUTPUT "${man}.gz"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/man"
        COMMAND ${LUDO_HELP2MAN} --no-info --no-discard-stderr --section=6
            "--version-string=${PROJECT_VERSION}" "--include=${dist}/ludo.h2m"
            "--output=${man}" $<TARGET_FILE:ludo>
        COMMAND ${LUDO_GZIP} -9nf "${man}"
        DEPENDS ludo "${dist}/ludo.h2m" COMMENT "Writing the man page ludo.6" VERBATIM)
    add_custom_target(ludo_man ALL DEPENDS "${man}.gz")
    install(FILES "${man}.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
else()
    message(STATUS "No help2man: the install leaves out the man page (tools/install-deps.sh --package)")
endif()

include("${CMAKE_SOURCE_DIR}/cmake/Package.cmake")

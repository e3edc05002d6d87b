# The Debian package (tools/package.sh): CPack's DEB generator over the install, its Depends
# from dpkg-shlibdeps, its documents where Debian keeps them.
set(doc "${CMAKE_INSTALL_DATADIR}/doc/ludo")
install(FILES "${dist}/copyright" DESTINATION "${doc}")
if(LUDO_GZIP)
    set(changelog "${CMAKE_BINARY_DIR}/changelog.gz")
    add_custom_command(OUTPUT "${changelog}"
        COMMAND ${LUDO_GZIP} -9nc "${dist}/changelog" > "${changelog}"
        DEPENDS "${dist}/changelog" VERBATIM)
    add_custom_target(ludo_changelog ALL DEPENDS "${changelog}")
    install(FILES "${changelog}" DESTINATION "${doc}")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ludo)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Ludo developers")
set(CPACK_PACKAGE_CONTACT "The Ludo developers <developers@ludo.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "board game of dice and pawns for two to four seats")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "A Ludo game for two to four seats on one device. Each seat is a person or"
    "the computer and is played by a character who speaks short lines at the big"
    "moments: a six, a pawn brought out, a capture, a safe square, a pawn home."
    "Three boards, seven characters, a two-player race, and a match left"
    "unfinished goes on where it stood.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://ludo.example.org/")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
# dpkg-shlibdeps over the program and any library of our own at once, when CPack runs (the
# files exist then), gives one Depends line.
set(shlibdeps_inputs "$<TARGET_FILE:ludo>")
foreach(module ${LUDO_INSTALLED_MODULES})
    string(APPEND shlibdeps_inputs ";$<TARGET_FILE:${module}>")
endforeach()
file(GENERATE OUTPUT "${CMAKE_BINARY_DIR}/CPackDepends.cmake" CONTENT "\
set(inputs \"${shlibdeps_inputs}\")
set(work \"${CMAKE_BINARY_DIR}/shlibdeps\")
file(REMOVE_RECURSE \"\${work}\")
file(MAKE_DIRECTORY \"\${work}/debian\")
# dpkg-shlibdeps wants a source package's control file where it runs.
file(WRITE \"\${work}/debian/control\" \"Source: ludo\\n\\nPackage: ludo\\nArchitecture: any\\n\")
execute_process(COMMAND dpkg-shlibdeps -O --warnings=0 \${inputs} WORKING_DIRECTORY \"\${work}\"
    OUTPUT_VARIABLE found ERROR_VARIABLE problem RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR \"dpkg-shlibdeps failed: \${problem}\")
endif()
string(REGEX REPLACE \"^shlibs:Depends=\" \"\" found \"\${found}\")
string(STRIP \"\${found}\" CPACK_DEBIAN_PACKAGE_DEPENDS)
")
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_BINARY_DIR}/CPackDepends.cmake")
include(CPack)

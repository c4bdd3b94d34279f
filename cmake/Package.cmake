# `cpack -G DEB` in the build folder makes zqk_<version>_<arch>.deb from the install rules
# (cmake/Install.cmake), with the library dependencies found by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME zqk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "ZQK Studio")
set(CPACK_PACKAGE_CONTACT "ZQK Studio developers <maintainers@zqkstudio.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "step sequencer for short looping tunes, with a player")
# The package's long description; its first line is the summary above.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "VunoVuno Editor composes short looping tunes on a full-screen, mouse-driven
piano roll: three melodic tracks with instruments shaped by drawing their
waveform and envelope, and a drum track. VunoVuno Player loops finished songs
in a tiny window, and the zqk command inspects, copies, locks and exports
songs to WAV. All three share one bit-exact sound engine.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ZQK_HOMEPAGE})
# The file chooser and the message boxes where the X core fonts are missing.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "zenity")

# What Debian asks of every package: the copyright and a changelog in its doc folder.
set(zqk_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/zqk)
execute_process(COMMAND date -u -R -d "${ZQK_RELEASE_DATE} 12:00:00"
                OUTPUT_VARIABLE ZQK_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE)
configure_file(${CMAKE_SOURCE_DIR}/share/doc/changelog.in ${CMAKE_BINARY_DIR}/doc/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/doc/changelog.gz
                   COMMAND gzip -9 -n -c ${CMAKE_BINARY_DIR}/doc/changelog > ${CMAKE_BINARY_DIR}/doc/changelog.gz
                   DEPENDS ${CMAKE_BINARY_DIR}/doc/changelog VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/doc/changelog.gz)
install(FILES ${CMAKE_SOURCE_DIR}/share/doc/copyright ${CMAKE_BINARY_DIR}/doc/changelog.gz
        DESTINATION ${zqk_doc_dir})

include(CPack)

# `cpack -G DEB` in the build folder makes zqk_<version>_<arch>.deb from the install rules
# (cmake/Install.cmake), and libzqk1 and libzqk-dev from the library's (libzqk/), with the
# library dependencies found by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME zqk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "ZQK Studio")
set(CPACK_PACKAGE_CONTACT "ZQK Studio developers <maintainers@zqkstudio.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "step sequencer for short looping tunes, with a player")
# The package's long description; its first line is the summary above.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "ZQK Editor composes short looping tunes on a full-screen, mouse-driven
piano roll: three melodic tracks with instruments shaped by drawing their
waveform and envelope, and a drum track. ZQK Player loops finished songs
in a tiny window, and the zqk command inspects, copies, locks and exports
songs to WAV. All three share one bit-exact sound engine.")
set(CPACK_GENERATOR DEB)
# One package per install component: zqk of "programs" (cmake/Install.cmake), the
# library's below.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME zqk)
set(CPACK_DEBIAN_PROGRAMS_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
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
        DESTINATION ${zqk_doc_dir} COMPONENT programs)

# The library's install components (libzqk/) as packages of their own: libzqk1 with the
# runtime library (its shlibs file tells dependants which package gives libzqk.so.1) and
# libzqk-dev with what building against it needs.
set(CPACK_COMPONENTS_ALL programs libzqk libzqk-dev)
set(CPACK_DEBIAN_LIBZQK_PACKAGE_NAME libzqk1)
set(CPACK_DEBIAN_LIBZQK_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_LIBZQK_PACKAGE_SECTION libs)
# Only libzqk1 holds a shared object, so only it gets a shlibs file.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
# dpkg runs ldconfig once after all packages are in, rather than a script per package.
configure_file(${CMAKE_SOURCE_DIR}/share/deb/libzqk1.triggers ${CMAKE_BINARY_DIR}/deb/libzqk1/triggers COPYONLY)
set(CPACK_DEBIAN_LIBZQK_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/deb/libzqk1/triggers)
set(CPACK_DEBIAN_LIBZQK_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_LIBZQK_DESCRIPTION "library that plays zqk step-sequencer songs
libzqk plays songs made with the ZQK Studio step sequencer inside any program:
a small C API loads a song and renders it, looping or not, as 16-bit or float
stereo at any rate from 8000 to 192000 Hz, bit-exact with the zqk tool at
22050 Hz. This package holds the shared library.")
set(CPACK_DEBIAN_LIBZQK-DEV_PACKAGE_NAME libzqk-dev)
set(CPACK_DEBIAN_LIBZQK-DEV_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_LIBZQK-DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_LIBZQK-DEV_PACKAGE_DEPENDS "libzqk1 (= ${PROJECT_VERSION}), libsamplerate0-dev")
set(CPACK_DEBIAN_LIBZQK-DEV_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_LIBZQK-DEV_DESCRIPTION "library that plays zqk step-sequencer songs (development files)
libzqk plays songs made with the ZQK Studio step sequencer inside any program.
This package holds what building against it needs: the C header zqk.h, the
static library, the pkg-config file zqk.pc, the CMake package zqk, the manual
page zqk(3) and example programs.")
install(FILES ${CMAKE_SOURCE_DIR}/share/doc/copyright ${CMAKE_BINARY_DIR}/doc/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/libzqk1 COMPONENT libzqk)
install(FILES ${CMAKE_SOURCE_DIR}/share/doc/copyright ${CMAKE_BINARY_DIR}/doc/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/libzqk-dev COMPONENT libzqk-dev)

include(CPack)

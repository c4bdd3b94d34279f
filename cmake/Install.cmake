# What `cmake --install` puts in place: the programs under names of their own (Debian's
# /usr/bin/editor is the system's text editor), menu entries, icons, the song MIME type,
# AppStream metadata and manual pages. Included at the end of the top CMakeLists.txt.
include(GNUInstallDirs)

# Everything here belongs to the install component "programs", which is the Debian
# package zqk (cmake/Package.cmake); libzqk installs its own components.
set(zqk_component programs)

set(ZQK_HOMEPAGE "https://zqkstudio.org" CACHE STRING "Project home page, named in the AppStream metadata")

# Build-tree name -> installed name.
set(zqk_installed_programs editor=zqk-editor player=zqk-player zqk=zqk)
foreach(pair IN LISTS zqk_installed_programs)
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 target)
  list(GET pair 1 name)
  if(NOT TARGET ${target})
    continue()
  endif()
  install(PROGRAMS $<TARGET_FILE:${target}> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME ${name}
          COMPONENT ${zqk_component})
  # install(PROGRAMS) is not stripped by `cmake --install --strip` or CPack; do it here.
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded
                      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${name}\")
    endif()" COMPONENT ${zqk_component})
  install(FILES ${ZQK_MAN_DIR}/${name}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
          COMPONENT ${zqk_component})
endforeach()

set(zqk_share ${CMAKE_SOURCE_DIR}/share)
set(zqk_metainfo_dir ${CMAKE_BINARY_DIR}/metainfo)
foreach(program IN ITEMS Editor Player zqk)
  configure_file(${zqk_share}/metainfo/org.zqkstudio.${program}.metainfo.xml.in
                 ${zqk_metainfo_dir}/org.zqkstudio.${program}.metainfo.xml @ONLY)
endforeach()

# Each window program: its menu entry and its metainfo.
foreach(pair IN ITEMS editor:Editor player:Player)
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 target)
  list(GET pair 1 id)
  if(TARGET ${target})
    install(FILES ${zqk_share}/applications/org.zqkstudio.${id}.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
            COMPONENT ${zqk_component})
    install(FILES ${zqk_metainfo_dir}/org.zqkstudio.${id}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
            COMPONENT ${zqk_component})
  endif()
endforeach()
if(TARGET zqk)
  install(FILES ${zqk_metainfo_dir}/org.zqkstudio.zqk.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
          COMPONENT ${zqk_component})
endif()
if(TARGET editor OR TARGET player)
  install(DIRECTORY ${zqk_share}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
          COMPONENT ${zqk_component})
endif()
install(FILES ${zqk_share}/mime/zqk-song.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
          COMPONENT ${zqk_component})
# The instrument library, for `zqk instrument import` and the editor's Ctrl+Shift+V.
install(DIRECTORY ${zqk_share}/zqk/instruments DESTINATION ${CMAKE_INSTALL_DATADIR}/zqk
        COMPONENT ${zqk_component} FILES_MATCHING PATTERN "*.zqki")

# Refresh the desktop's caches when installing into the configured prefix itself (not into
# a staging DESTDIR, nor CPack's staging prefix; the Debian package leaves it to triggers).
install(CODE "
  if(\"\$ENV{DESTDIR}\" STREQUAL \"\" AND \"\${CMAKE_INSTALL_PREFIX}\" STREQUAL \"${CMAKE_INSTALL_PREFIX}\")
    find_program(UPDATE_MIME update-mime-database)
    if(UPDATE_MIME)
      execute_process(COMMAND \${UPDATE_MIME} \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/mime\" OUTPUT_QUIET ERROR_QUIET)
    endif()
    find_program(UPDATE_ICONS gtk-update-icon-cache)
    if(UPDATE_ICONS)
      execute_process(COMMAND \${UPDATE_ICONS} -q -t \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/icons/hicolor\" OUTPUT_QUIET ERROR_QUIET)
    endif()
    find_program(UPDATE_DESKTOP update-desktop-database)
    if(UPDATE_DESKTOP)
      execute_process(COMMAND \${UPDATE_DESKTOP} \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\" OUTPUT_QUIET ERROR_QUIET)
    endif()
  endif()" COMPONENT ${zqk_component})

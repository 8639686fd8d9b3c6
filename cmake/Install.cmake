# What `make install` and the Debian package put where, below the prefix:
#   bin/                        vedrik, the four flavour programs, vedrik-render
#   lib/vedrik/                 vedrik-import, which the programs find as
#                               ../lib/vedrik/vedrik-import from their folder
#   share/applications/         the desktop entry, with the model types it opens
#   share/icons/hicolor/scalable/apps/  its icon
#   share/mime/packages/        the model types the system's database lacks
#   share/man/man1/             vedrik.1, vedrik-render.1, and the flavour
#                               programs' pages, which point at vedrik.1
#   share/doc/vedrik/copyright  who holds the rights, in Debian's format
# Nothing installed depends on the prefix but the man page's FILES section,
# which names the helper's path under the prefix the install is given
# (`cmake --install --prefix`); DESTDIR places the same files anywhere.
# The programs are installed stripped, as the package has them (the build
# keeps its debug information):
# `cmake -DCMAKE_INSTALL_DO_STRIP=0 -P BUILD/cmake_install.cmake` keeps it.
set(VEDRIK_DATA_DIR ${PROJECT_SOURCE_DIR}/data)

install(CODE [[
  if(NOT DEFINED CMAKE_INSTALL_DO_STRIP)
    set(CMAKE_INSTALL_DO_STRIP 1)
  endif()
]])
set(VEDRIK_INSTALLED_PROGRAMS vedrik vedrik-sse2 vedrik-sse3 vedrik-sse4.1 vedrik-avx vedrik-render)
set(VEDRIK_FLAVOUR_PROGRAMS vedrik-sse2 vedrik-sse3 vedrik-sse4.1 vedrik-avx)

install(TARGETS ${VEDRIK_INSTALLED_PROGRAMS} RUNTIME DESTINATION bin)
# The folder must match ImporterInstalledFolder (src/import/import_foreign.h).
install(TARGETS vedrik-import RUNTIME DESTINATION lib/vedrik)

install(FILES ${VEDRIK_DATA_DIR}/vedrik.desktop DESTINATION share/applications)
install(FILES ${VEDRIK_DATA_DIR}/vedrik.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${VEDRIK_DATA_DIR}/vedrik-mime.xml DESTINATION share/mime/packages RENAME vedrik.xml)

install(FILES ${VEDRIK_DATA_DIR}/copyright DESTINATION share/doc/vedrik)

# The pages get the version when the build is configured, and the prefix
# (for the word PREFIX in FILES, with roff's minus signs) when installed.
set(VEDRIK_MAN_DIR ${PROJECT_BINARY_DIR}/man)
set(INSTALL_PREFIX "@INSTALL_PREFIX@")  # kept for the install step
foreach(page vedrik vedrik-render)
  configure_file(${VEDRIK_DATA_DIR}/man/${page}.1 ${VEDRIK_MAN_DIR}/${page}.1 @ONLY)
  install(CODE "set(VEDRIK_PAGE_IN \"${VEDRIK_MAN_DIR}/${page}.1\")
    set(VEDRIK_PAGE_OUT \"${VEDRIK_MAN_DIR}/installed/${page}.1\")
    include(\"${PROJECT_SOURCE_DIR}/cmake/InstallManPage.cmake\")")
  install(FILES ${VEDRIK_MAN_DIR}/installed/${page}.1 DESTINATION share/man/man1)
endforeach()
foreach(program IN LISTS VEDRIK_FLAVOUR_PROGRAMS)
  file(WRITE ${VEDRIK_MAN_DIR}/${program}.1 ".so man1/vedrik.1\n")
  install(FILES ${VEDRIK_MAN_DIR}/${program}.1 DESTINATION share/man/man1)
endforeach()

# A direct install on this system tells its caches about the entry, the icon
# and the types; a staged one (DESTDIR, the package) leaves that to the
# system it lands on (Debian's triggers do it on installation).
install(CODE [[
  if("$ENV{DESTDIR}" STREQUAL "")
    set(share "${CMAKE_INSTALL_PREFIX}/share")
    find_program(update_mime update-mime-database)
    find_program(update_desktop update-desktop-database)
    find_program(update_icons gtk-update-icon-cache)
    if(update_mime)
      execute_process(COMMAND ${update_mime} "${share}/mime")
    endif()
    if(update_desktop)
      execute_process(COMMAND ${update_desktop} -q "${share}/applications")
    endif()
    if(update_icons AND EXISTS "${share}/icons/hicolor/index.theme")
      execute_process(COMMAND ${update_icons} -q -t "${share}/icons/hicolor")
    endif()
  endif()
]])

# Where an install puts the program and its files (GNUInstallDirs), and the packages CPack
# makes of them: a .deb from the Linux build, a .zip from the Windows build.

if(WIN32)
  # The zip: the program with its README and licence, side by side, ready to run from any
  # folder (it keeps its settings beside itself, or in %APPDATA%\Vantrel where it cannot).
  install(TARGETS vantrel RUNTIME DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)
else()
  # The package's name, lower case, as Debian names the documentation folder (GNUInstallDirs'
  # DOCDIR would take the project's name, "Vantrel").
  set(VANTREL_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/vantrel)
  install(TARGETS vantrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

  # The desktop entry starts the program by name from the search path, as installed.
  set(VANTREL_INSTALLED_PROGRAM vantrel)
  configure_file(${PROJECT_SOURCE_DIR}/res/linux/vantrel.desktop.in
                 ${CMAKE_BINARY_DIR}/install/${VANTREL_APPLICATION_ID}.desktop @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/res/linux/vantrel.metainfo.xml.in
                 ${CMAKE_BINARY_DIR}/install/${VANTREL_APPLICATION_ID}.metainfo.xml @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/install/${VANTREL_APPLICATION_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_BINARY_DIR}/install/${VANTREL_APPLICATION_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/res/icons/hicolor
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
          DESTINATION ${VANTREL_DOCDIR})

  # What Debian asks of every package's documentation folder and CPack does not make: the
  # licence in the machine-readable copyright format (taken from LICENSE), and a changelog
  # compressed at the highest level, without a time stamp.
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE VANTREL_LICENSE_TEXT)
  string(REGEX REPLACE "^MIT License\n\n(Copyright \\(c\\) )?([^\n]*)\n\n" ""
         VANTREL_LICENSE_BODY "${VANTREL_LICENSE_TEXT}")
  string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" _ "${VANTREL_LICENSE_TEXT}")
  set(VANTREL_COPYRIGHT_HOLDER "${CMAKE_MATCH_1}")
  string(STRIP "${VANTREL_LICENSE_BODY}" VANTREL_LICENSE_BODY)
  string(REPLACE "\n\n" "\n.\n" VANTREL_LICENSE_BODY "${VANTREL_LICENSE_BODY}")
  string(REPLACE "\n" "\n " VANTREL_LICENSE_BODY "${VANTREL_LICENSE_BODY}")
  file(WRITE ${CMAKE_BINARY_DIR}/install/copyright
       "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
       "Upstream-Name: vantrel\n"
       "Source: ${VANTREL_HOMEPAGE}\n\n"
       "Files: *\n"
       "Copyright: ${VANTREL_COPYRIGHT_HOLDER}\n"
       "License: Expat\n ${VANTREL_LICENSE_BODY}\n")
  configure_file(${PROJECT_SOURCE_DIR}/res/linux/changelog.in ${CMAKE_BINARY_DIR}/install/changelog
                 @ONLY)
  execute_process(COMMAND gzip -n -9 -f -k ${CMAKE_BINARY_DIR}/install/changelog
                  COMMAND_ERROR_IS_FATAL ANY)
  install(FILES ${CMAKE_BINARY_DIR}/install/copyright ${CMAKE_BINARY_DIR}/install/changelog.gz
          DESTINATION ${VANTREL_DOCDIR})
endif()

set(CPACK_PACKAGE_NAME vantrel)
set(CPACK_PACKAGE_VENDOR "The Vantrel developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Perl syntax checker for the desktop")
# The package's long description (CPack indents it for the control file).
set(CPACK_PACKAGE_DESCRIPTION [=[
Vantrel checks the syntax of a Perl script: name a script, or drop it on the
program, and it runs perl -wc on it as a hidden child and shows the messages
perl writes. It offers itself in the file manager's Open With menu for Perl
scripts and keeps its
settings in ~/.config/vantrel.

Licensed under the MIT licence.]=])
set(CPACK_PACKAGE_CONTACT "${VANTREL_MAINTAINER}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME vantrel-${PROJECT_VERSION}-windows-x86_64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION devel)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VANTREL_MAINTAINER}")
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VANTREL_HOMEPAGE}")
  # The libraries' packages, as dpkg-shlibdeps finds them from the program's libraries; perl
  # itself is what the program runs, but it starts without one and offers the download.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS perl)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
endif()

include(CPack)

# The help manual beside the built program, and the install layout:
#   <libdir>/zephrane/     the program, its decoder helper and DICOM module, Zephrane.html
#                          and its pictures; the program finds its module, help
#                          and *.lng files beside itself
#   bin/zephrane           a relative symbolic link to the program
#   share/applications/    zephrane.desktop
#   share/icons/hicolor/   the scalable icon
#   share/mime/packages/   the task and project file types
#   share/metainfo/        the AppStream metadata
#   share/man/man1/        the manual page
#   share/bash-completion/completions/, share/zsh/.../   the shell completions
#   share/doc/zephrane/    copyright and changelog
include(GNUInstallDirs)

# The day the version in project() was released, and the address the
# manual's pictures (docs/images) are published under, for AppStream.
set(ZEPHRANE_RELEASE_DATE 2026-12-16)
set(ZEPHRANE_PICTURES_URL "https://www.orvendale.com/zephrane/images" CACHE STRING
  "Address of the manual's pictures (docs/images) on the web, for the AppStream screenshots")
set(ZEPHRANE_MAINTAINER "Orvendale <zephrane@orvendale.com>" CACHE STRING
  "Maintainer of the Debian package")

set(ZEPHRANE_INSTALL_PROGRAMDIR "${CMAKE_INSTALL_LIBDIR}/zephrane" CACHE STRING
  "Folder (relative to the prefix) for the program, its help and translation files")

set(ZEPHRANE_DOCS ${PROJECT_SOURCE_DIR}/docs)
file(GLOB ZEPHRANE_HELP_IMAGES CONFIGURE_DEPENDS ${ZEPHRANE_DOCS}/images/*.png ${ZEPHRANE_DOCS}/images/*.jpg)

# So that Help works from the build tree too.
set(ZEPHRANE_BUILT_HELP ${PROJECT_BINARY_DIR}/src/Zephrane.html)
set(ZEPHRANE_COPY_IMAGES)
if(ZEPHRANE_HELP_IMAGES)
  set(ZEPHRANE_COPY_IMAGES
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/src/images
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ZEPHRANE_HELP_IMAGES} ${PROJECT_BINARY_DIR}/src/images)
endif()
add_custom_command(OUTPUT ${ZEPHRANE_BUILT_HELP}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ZEPHRANE_DOCS}/Zephrane.html ${ZEPHRANE_BUILT_HELP}
  ${ZEPHRANE_COPY_IMAGES}
  DEPENDS ${ZEPHRANE_DOCS}/Zephrane.html ${ZEPHRANE_HELP_IMAGES}
  COMMENT "Copying the help manual beside the program")
add_custom_target(zephrane_help ALL DEPENDS ${ZEPHRANE_BUILT_HELP})

install(TARGETS zephrane RUNTIME DESTINATION ${ZEPHRANE_INSTALL_PROGRAMDIR})
install(TARGETS zephrane_dicom LIBRARY DESTINATION ${ZEPHRANE_INSTALL_PROGRAMDIR})
install(TARGETS zephrane_decoder RUNTIME DESTINATION ${ZEPHRANE_INSTALL_PROGRAMDIR})
install(FILES ${ZEPHRANE_DOCS}/Zephrane.html DESTINATION ${ZEPHRANE_INSTALL_PROGRAMDIR})
install(FILES ${ZEPHRANE_HELP_IMAGES} DESTINATION ${ZEPHRANE_INSTALL_PROGRAMDIR}/images)
install(FILES ${ZEPHRANE_QM_FILES} DESTINATION ${ZEPHRANE_INSTALL_PROGRAMDIR}/translations)

# The link is relative, so the installed tree can move (and DESTDIR works).
file(RELATIVE_PATH ZEPHRANE_LINK_TARGET /prefix/${CMAKE_INSTALL_BINDIR}
  /prefix/${ZEPHRANE_INSTALL_PROGRAMDIR}/zephrane)
install(CODE "
  set(bindir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(MAKE_DIRECTORY \"\${bindir}\")
  file(REMOVE \"\${bindir}/zephrane\")
  message(STATUS \"Installing: \${bindir}/zephrane -> ${ZEPHRANE_LINK_TARGET}\")
  file(CREATE_LINK \"${ZEPHRANE_LINK_TARGET}\" \"\${bindir}/zephrane\" SYMBOLIC)
")

# What the program says about itself: written by the built program, so the
# manual page, completions and MIME types cannot differ from what it does.
set(ZEPHRANE_GENERATED ${PROJECT_BINARY_DIR}/packaging)
set(ZEPHRANE_GENERATED_FILES
  ${ZEPHRANE_GENERATED}/zephrane.1 ${ZEPHRANE_GENERATED}/zephrane.1.gz
  ${ZEPHRANE_GENERATED}/zephrane.bash ${ZEPHRANE_GENERATED}/_zephrane
  ${ZEPHRANE_GENERATED}/zephrane.desktop ${ZEPHRANE_GENERATED}/com.orvendale.zephrane.metainfo.xml
  ${ZEPHRANE_GENERATED}/changelog.gz)
add_custom_command(OUTPUT ${ZEPHRANE_GENERATED_FILES}
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:zephrane> -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
          -DOUTPUT_DIR=${ZEPHRANE_GENERATED} -DVERSION=${PROJECT_VERSION}
          -DRELEASE_DATE=${ZEPHRANE_RELEASE_DATE} -DPICTURES_URL=${ZEPHRANE_PICTURES_URL}
          "-DMAINTAINER=${ZEPHRANE_MAINTAINER}"
          -P ${PROJECT_SOURCE_DIR}/cmake/GenerateFromProgram.cmake
  DEPENDS zephrane ${PROJECT_SOURCE_DIR}/cmake/GenerateFromProgram.cmake
          ${PROJECT_SOURCE_DIR}/packaging/zephrane.desktop.in
          ${PROJECT_SOURCE_DIR}/packaging/com.orvendale.zephrane.metainfo.xml.in
  COMMENT "Writing the manual page, completions, desktop entry and AppStream metadata"
  VERBATIM)
add_custom_target(zephrane_generated ALL DEPENDS ${ZEPHRANE_GENERATED_FILES})

install(FILES ${ZEPHRANE_GENERATED}/zephrane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ZEPHRANE_GENERATED}/com.orvendale.zephrane.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${ZEPHRANE_GENERATED}/zephrane.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${ZEPHRANE_GENERATED}/zephrane.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
  RENAME zephrane)
# zsh looks in vendor-completions below /usr and in site-functions elsewhere.
install(CODE "
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    set(zshdir \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions\")
  else()
    set(zshdir \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/zsh/site-functions\")
  endif()
  file(INSTALL DESTINATION \"\${zshdir}\" TYPE FILE FILES \"${ZEPHRANE_GENERATED}/_zephrane\")
")
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${ZEPHRANE_GENERATED}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zephrane)
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/zephrane.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/zephrane-mime.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME zephrane.xml)

if(ZEPHRANE_BUILD_TESTS)
  foreach(mode install package)
    add_test(NAME install.${mode}
      COMMAND bash ${PROJECT_SOURCE_DIR}/tests/install/check-install.sh
              ${PROJECT_BINARY_DIR} ${ZEPHRANE_INSTALL_PROGRAMDIR} ${CMAKE_INSTALL_BINDIR}
              ${CMAKE_INSTALL_DATADIR} ${CMAKE_INSTALL_MANDIR} ${mode})
    set_tests_properties(install.${mode} PROPERTIES TIMEOUT 900 SKIP_RETURN_CODE 77)
  endforeach()
  # Both install the same build tree.
  set_tests_properties(install.package PROPERTIES RESOURCE_LOCK install_tree)
  set_tests_properties(install.install PROPERTIES RESOURCE_LOCK install_tree)
endif()

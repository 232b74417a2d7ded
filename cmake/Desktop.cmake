# The help manual beside the built program, and the install layout:
#   <libdir>/zephrane/     the program, its DICOM decoder module, Zephrane.html
#                          and its pictures; the program finds its module, help
#                          and *.lng files beside itself
#   bin/zephrane           a relative symbolic link to the program
#   share/applications/    zephrane.desktop
#   share/icons/hicolor/   the scalable icon
#   share/mime/packages/   the task and project file types
include(GNUInstallDirs)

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

install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/zephrane.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/zephrane.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/zephrane-mime.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME zephrane.xml)

if(ZEPHRANE_BUILD_TESTS)
  add_test(NAME install.layout
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/install/check-install.sh
            ${PROJECT_BINARY_DIR} ${ZEPHRANE_INSTALL_PROGRAMDIR} ${CMAKE_INSTALL_BINDIR}
            ${CMAKE_INSTALL_DATADIR})
  set_tests_properties(install.layout PROPERTIES TIMEOUT 120)
endif()

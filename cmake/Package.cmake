# The Debian package (cpack -G DEB, run by scripts/package.sh): the install
# layout of Desktop.cmake below /usr, with its library dependencies found by
# dpkg-shlibdeps and the packages the program loads at run time added here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zephrane)
set(CPACK_PACKAGE_VENDOR Orvendale)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${ZEPHRANE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "batch image processor")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.orvendale.com/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's platform plugins (the window, and offscreen for the batch mode), the
# fonts text watermarks and metafiles are drawn with.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-dejavu-core, fonts-urw-base35")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-image-formats-plugins")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The long description; cpack puts the summary above it and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Zephrane gathers image files into a list, runs a list of tasks over every
image (resize, watermark, convert, rename, effects, metadata removal and
more) and keeps a clear log of what happened to each file.

It reads some thirty formats, camera raw, HEIC, AVIF, WebP and JPEG XL
among them, and writes JPEG, PNG, BMP, GIF, TIFF, WebP and AVIF. A batch
mode runs the same engine from the command line, on one machine or as a
cluster job.")
include(CPack)

# Every codec and metadata library the engine links, found once here so the
# rest of the build only names the imported targets.
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(TURBOJPEG REQUIRED IMPORTED_TARGET libturbojpeg)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
pkg_check_modules(TIFF REQUIRED IMPORTED_TARGET libtiff-4)
pkg_check_modules(OPENJPEG REQUIRED IMPORTED_TARGET libopenjp2)
pkg_check_modules(EXIV2 REQUIRED IMPORTED_TARGET exiv2)
pkg_check_modules(LIBRAW REQUIRED IMPORTED_TARGET libraw)
pkg_check_modules(LIBWMF REQUIRED IMPORTED_TARGET libwmf)
pkg_check_modules(LCMS2 REQUIRED IMPORTED_TARGET lcms2)

find_library(GIF_LIBRARY NAMES gif REQUIRED)
find_path(GIF_INCLUDE_DIR gif_lib.h REQUIRED)
add_library(zephrane_gif INTERFACE)
target_link_libraries(zephrane_gif INTERFACE ${GIF_LIBRARY})
target_include_directories(zephrane_gif INTERFACE ${GIF_INCLUDE_DIR})

find_library(EMF2SVG_LIBRARY NAMES emf2svg REQUIRED)
find_path(EMF2SVG_INCLUDE_DIR emf2svg.h REQUIRED)
add_library(zephrane_emf2svg INTERFACE)
target_link_libraries(zephrane_emf2svg INTERFACE ${EMF2SVG_LIBRARY})
target_include_directories(zephrane_emf2svg INTERFACE ${EMF2SVG_INCLUDE_DIR})

# GDCM's package config drags in optional VTK parts; link its core libraries directly.
find_path(GDCM_INCLUDE_DIR gdcmReader.h PATH_SUFFIXES gdcm-3.0 REQUIRED)
find_library(GDCM_MSFF NAMES gdcmMSFF REQUIRED)
find_library(GDCM_DSED NAMES gdcmDSED REQUIRED)
find_library(GDCM_COMMON NAMES gdcmCommon REQUIRED)
add_library(zephrane_gdcm INTERFACE)
target_link_libraries(zephrane_gdcm INTERFACE ${GDCM_MSFF} ${GDCM_DSED} ${GDCM_COMMON})
target_include_directories(zephrane_gdcm INTERFACE ${GDCM_INCLUDE_DIR})

# Writes the files the program describes itself in (cmake -P): the manual
# page and the shell completions from its option table, and the desktop entry
# and AppStream metadata with the MIME types of the extensions it reads.
# Input variables: PROGRAM, SOURCE_DIR, OUTPUT_DIR, VERSION, RELEASE_DATE,
# PICTURES_URL, MAINTAINER.
# Texts in the source language, whatever the build machine's locale.
set(ENV{LC_ALL} C.UTF-8)
set(ENV{LANGUAGE} "")
set(ENV{QT_QPA_PLATFORM} offscreen)

function(from_program kind file)
  execute_process(COMMAND "${PROGRAM}" --generate-file ${kind} OUTPUT_FILE "${file}"
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --generate-file ${kind} failed (${rc}): ${err}")
  endif()
endfunction()

file(MAKE_DIRECTORY "${OUTPUT_DIR}")
from_program(man "${OUTPUT_DIR}/zephrane.1")
from_program(bash "${OUTPUT_DIR}/zephrane.bash")
from_program(zsh "${OUTPUT_DIR}/_zephrane")
from_program(mime-types "${OUTPUT_DIR}/mime-types.txt")

file(READ "${OUTPUT_DIR}/mime-types.txt" ZEPHRANE_READ_MIME_TYPES)
string(STRIP "${ZEPHRANE_READ_MIME_TYPES}" ZEPHRANE_READ_MIME_TYPES)
string(REPLACE ";" "</mediatype>\n    <mediatype>" types "${ZEPHRANE_READ_MIME_TYPES}")
string(REGEX REPLACE "\n    <mediatype>$" "" types "    <mediatype>${types}")
set(ZEPHRANE_PROVIDED_MEDIATYPES "${types}")
set(PROJECT_VERSION "${VERSION}")
set(ZEPHRANE_RELEASE_DATE "${RELEASE_DATE}")
set(ZEPHRANE_PICTURES_URL "${PICTURES_URL}")
configure_file("${SOURCE_DIR}/packaging/zephrane.desktop.in" "${OUTPUT_DIR}/zephrane.desktop" @ONLY)
configure_file("${SOURCE_DIR}/packaging/com.orvendale.zephrane.metainfo.xml.in"
               "${OUTPUT_DIR}/com.orvendale.zephrane.metainfo.xml" @ONLY)

# The release as a Debian changelog entry (the package's changelog).
execute_process(COMMAND date -u -R -d "${RELEASE_DATE} 12:00" OUTPUT_VARIABLE stamp
                OUTPUT_STRIP_TRAILING_WHITESPACE)
file(WRITE "${OUTPUT_DIR}/changelog"
  "zephrane (${VERSION}) unstable; urgency=medium\n\n"
  "  * Zephrane ${VERSION}.\n\n"
  " -- ${MAINTAINER}  ${stamp}\n")

# Compressed as Debian keeps manual pages and changelogs (no name, no time).
foreach(name zephrane.1 changelog)
  execute_process(COMMAND gzip -9 -n -f -k "${OUTPUT_DIR}/${name}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gzip ${name} failed")
  endif()
endforeach()

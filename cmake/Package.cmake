# `make package` (cpack -G DEB): a Debian package of everything cmake/Install.cmake installs,
# under /usr, with its run-time dependencies computed from the programs by dpkg-shlibdeps.
# debian/ builds the same package with dpkg-buildpackage; both take the Description written here.
set(TULVEX_MAINTAINER "Maintainer Not Set <maintainer-not-set@tulvex.invalid>" CACHE STRING
    "The package's Maintainer field, \"Name <address>\" (make package MAINTAINER=...)")

set(TULVEX_SUMMARY "editor and librarian for the Prophet 600 synthesizer")
# The long description: what Tulvex does, then each program of the table in cmake/Install.cmake.
set(TULVEX_DESCRIPTION
  "Tulvex is a full-screen, keyboard-driven editor and librarian for the
Sequential Circuits Prophet 600 in a text terminal of 80 x 25 or more.
It receives the instrument's 100 programs over MIDI (a raw MIDI device
such as a USB MIDI interface or a serial port), edits their names and 38
parameters in a form with range checks, draws their envelopes, plays them
on the instrument, uploads the bank again, keeps banks in files (its own
TVX format, SysEx, Standard MIDI Files and JSON) and prints patch charts.
Context help is on F1 everywhere.
.
The package holds these programs:")
# One item a program, " * name: purpose.", wrapped at 72 columns under its first word.
foreach(program purpose IN ZIP_LISTS TULVEX_INSTALLED_PROGRAMS TULVEX_PROGRAM_PURPOSES)
  string(REPLACE " " ";" words "${program}: ${purpose}.")
  set(line " *")
  foreach(word ${words})
    string(LENGTH "${line} ${word}" length)
    if(length GREATER 72)
      string(APPEND TULVEX_DESCRIPTION "\n${line}")
      set(line "   ${word}")
    else()
      string(APPEND line " ${word}")
    endif()
  endforeach()
  string(APPEND TULVEX_DESCRIPTION "\n${line}")
endforeach()
string(APPEND TULVEX_DESCRIPTION "\n.\nEach program has a man page; F1 in tulvex shows its help.")

# The same for debian/rules, which hands it to dpkg-gencontrol: the summary line, then the long
# description (dpkg-gencontrol begins each of its lines with the field's blank).
file(WRITE ${CMAKE_BINARY_DIR}/package_description.txt "${TULVEX_SUMMARY}\n${TULVEX_DESCRIPTION}\n")

# The package's version is the one at the top of debian/changelog: the program's version and the
# Debian revision after it.
file(STRINGS ${CMAKE_SOURCE_DIR}/debian/changelog TULVEX_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT TULVEX_CHANGELOG_TOP MATCHES "^tulvex \\(${PROJECT_VERSION}-([0-9]+)\\)")
  message(FATAL_ERROR "debian/changelog does not start with version ${PROJECT_VERSION}-N: "
                      "${TULVEX_CHANGELOG_TOP}")
endif()
set(TULVEX_DEBIAN_REVISION ${CMAKE_MATCH_1})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tulvex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${TULVEX_DEBIAN_REVISION})
set(CPACK_PACKAGE_VENDOR "The Tulvex developers")
set(CPACK_PACKAGE_CONTACT "${TULVEX_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TULVEX_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${TULVEX_SUMMARY}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${TULVEX_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups-client")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${CMAKE_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)
include(CPack)

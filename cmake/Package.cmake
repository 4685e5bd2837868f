# `make package` (cpack -G DEB): a Debian package of everything cmake/Install.cmake installs,
# under /usr, with its run-time dependencies computed from the programs by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tulvex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tulvex developers")
set(CPACK_PACKAGE_CONTACT "The Tulvex developers <tulvex@example.org>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor and librarian for the Prophet 600 synthesizer")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Tulvex is a full-screen, keyboard-driven editor and librarian for the
Sequential Circuits Prophet 600 in a text terminal of 80 x 25 or more.
It receives the instrument's 100 programs over MIDI (a raw MIDI device
such as a USB MIDI interface or a serial port), edits their names and 38
parameters in a form with range checks, draws their envelopes, plays them
on the instrument, uploads the bank again, keeps banks in files and
prints patch charts. Context help is on F1 everywhere.
.
The package also holds tulvex-p600sim, a simulated Prophet 600 on a
pseudo-terminal, to try Tulvex without an instrument.")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups-client")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${CMAKE_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)
include(CPack)

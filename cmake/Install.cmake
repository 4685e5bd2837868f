# What `cmake --install` (and `make install`) lays out under the prefix:
#   bin/<program>                                      the programs of the table below
#   share/tulvex/TULVEX.HLP, LIBRARY.HLP               the help files, found from bin/ at run time
#   share/man/man1/<program>.1.gz                      the man pages (plain *.1 without gzip)
#   share/bash-completion/completions/<program>        completions, for the programs that have one
#   share/applications/tulvex.desktop                  the menu entry of tulvex (in a terminal)
#   share/icons/hicolor/scalable/apps/tulvex.svg       its icon
#   share/lintian/overrides/tulvex                     under /usr only: for the Debian package
#   share/doc/tulvex/README.md.gz, copyright, changelog.gz, changelog.Debian.gz
include(GNUInstallDirs)

# Every program that is installed, and what it is for: the one list that the install rules, the
# package's Description and the man-page check go by. A further program of tools/ joins with one
# line here, with its man page man/<program>.1 and, when it has subcommands, its bash completion
# data/completions/<program>. A program whose target is not built is left out.
set(TULVEX_PROGRAMS
  "tulvex|the full-screen editor and librarian"
  "tulvex-bank|receives, sends, lists, compares, converts and changes banks from the command line, for scripts and backups"
  "tulvex-library|keeps many banks in one collection, to import, search and browse them"
  "tulvex-p600sim|a simulated Prophet 600 on a pseudo-terminal, to try Tulvex without an instrument"
)

set(TULVEX_INSTALLED_PROGRAMS "")
set(TULVEX_PROGRAM_PURPOSES "")
foreach(entry ${TULVEX_PROGRAMS})
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 program)
  list(GET fields 1 purpose)
  if(TARGET ${program})
    list(APPEND TULVEX_INSTALLED_PROGRAMS ${program})
    list(APPEND TULVEX_PROGRAM_PURPOSES "${purpose}")
  endif()
endforeach()

install(TARGETS ${TULVEX_INSTALLED_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Installed programs carry no .comment section (the compiler's version strings), stripped or not.
if(CMAKE_OBJCOPY)
  foreach(program ${TULVEX_INSTALLED_PROGRAMS})
    install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\"
                    COMMAND_ERROR_IS_FATAL ANY)")
  endforeach()
endif()

# The programs as the build tree holds them, for the checks of scripts/ (one name a line).
list(JOIN TULVEX_INSTALLED_PROGRAMS "\n" programs_text)
file(WRITE ${CMAKE_BINARY_DIR}/installed_programs.txt "${programs_text}\n")

# The help file goes where the program looks for it: ../share/tulvex beside its bin/.
install(FILES data/TULVEX.HLP DESTINATION ${CMAKE_INSTALL_DATADIR}/tulvex)
# The library browser's (tulvex-library without a subcommand), found the same way.
install(FILES data/LIBRARY.HLP DESTINATION ${CMAKE_INSTALL_DATADIR}/tulvex)

# Man pages, changelogs: compressed as Debian keeps them when gzip is there.
find_program(GZIP gzip)
set(TULVEX_COMPRESSED_FILES "")
function(tulvex_install_compressed source name destination)
  if(GZIP)
    set(compressed ${CMAKE_BINARY_DIR}/compressed/${name}.gz)
    add_custom_command(OUTPUT ${compressed}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/compressed
                       COMMAND sh -c "\"$0\" -9 -n -c \"$1\" > \"$2\"" ${GZIP} ${source} ${compressed}
                       DEPENDS ${source} VERBATIM)
    set(TULVEX_COMPRESSED_FILES ${TULVEX_COMPRESSED_FILES} ${compressed} PARENT_SCOPE)
    install(FILES ${compressed} DESTINATION ${destination})
  else()
    install(FILES ${source} DESTINATION ${destination} RENAME ${name})
  endif()
endfunction()

foreach(program ${TULVEX_INSTALLED_PROGRAMS})
  set(page ${CMAKE_SOURCE_DIR}/man/${program}.1)
  if(EXISTS ${page})
    tulvex_install_compressed(${page} ${program}.1 ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
  set(completion ${CMAKE_SOURCE_DIR}/data/completions/${program})
  if(EXISTS ${completion})
    install(FILES ${completion} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
  endif()
endforeach()

install(FILES data/tulvex.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/icons/tulvex.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# What lintian is told to pass over, in the Debian packages only (an install under /usr: CPack's
# and dh's); debian/tulvex.lintian-overrides says why.
install(CODE "if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/share/lintian/overrides\" TYPE FILE
       FILES \"${CMAKE_SOURCE_DIR}/debian/tulvex.lintian-overrides\" RENAME tulvex)
endif()")

tulvex_install_compressed(${CMAKE_SOURCE_DIR}/README.md README.md ${CMAKE_INSTALL_DOCDIR})
install(FILES debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
tulvex_install_compressed(${CMAKE_SOURCE_DIR}/CHANGELOG.md changelog ${CMAKE_INSTALL_DOCDIR})
tulvex_install_compressed(${CMAKE_SOURCE_DIR}/debian/changelog changelog.Debian
                          ${CMAKE_INSTALL_DOCDIR})

# Everything that is installed, built: `make install` and `make package` build this target only.
add_custom_target(tulvex_installed ALL DEPENDS ${TULVEX_COMPRESSED_FILES})
add_dependencies(tulvex_installed ${TULVEX_INSTALLED_PROGRAMS})

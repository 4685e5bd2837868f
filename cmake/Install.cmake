# What `cmake --install` (and `make install`) lays out under the prefix:
#   bin/tulvex, bin/tulvex-p600sim, bin/tulvex-bank     the programs
#   share/tulvex/TULVEX.HLP, LIBRARY.HLP               the help files, found from bin/ at run time
#   share/man/man1/*.1.gz                              the man pages (plain *.1 without gzip)
#   share/doc/tulvex/README.md, copyright              the README and the licence
include(GNUInstallDirs)

install(TARGETS tulvex tulvex-p600sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET tulvex-bank)
  install(TARGETS tulvex-bank RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The help file goes where the program looks for it: ../share/tulvex beside its bin/.
install(FILES data/TULVEX.HLP DESTINATION ${CMAKE_INSTALL_DATADIR}/tulvex)
# The library browser's (tulvex-library without a subcommand), found the same way.
install(FILES data/LIBRARY.HLP DESTINATION ${CMAKE_INSTALL_DATADIR}/tulvex)

# Man pages, compressed as Debian keeps them when gzip is there.
file(GLOB TULVEX_MAN_PAGES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/man/*.1)
find_program(GZIP gzip)
foreach(page ${TULVEX_MAN_PAGES})
  get_filename_component(page_name ${page} NAME)
  if(GZIP)
    set(compressed ${CMAKE_BINARY_DIR}/man/${page_name}.gz)
    add_custom_command(OUTPUT ${compressed}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
                       COMMAND sh -c "\"$0\" -9 -n -c \"$1\" > \"$2\"" ${GZIP} ${page} ${compressed}
                       DEPENDS ${page} VERBATIM)
    list(APPEND TULVEX_COMPRESSED_MAN_PAGES ${compressed})
    install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  else()
    install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endforeach()
if(TULVEX_COMPRESSED_MAN_PAGES)
  add_custom_target(tulvex_man_pages ALL DEPENDS ${TULVEX_COMPRESSED_MAN_PAGES})
endif()

install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)

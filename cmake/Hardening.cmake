# The hardening of Debian's packages (dpkg-buildflags) for the normal build too: fortified C
# library calls, the stack protector, and the relocations made read-only and bound at start
# (-z relro -z now). They cost it nothing measurable (tulvex_bench's in-process form keystroke
# and start to first frame, alternated with a build without them). The programs are
# position-independent by the compiler's default; building the rooms' libraries with -fPIC
# instead made the keystroke a third slower, so that is left alone. The packaged build
# (make package, debian/rules) takes its flags from dpkg-buildflags itself. Left out under the
# sanitizers, which replace the fortified calls with their own checks, and without
# optimisation, which _FORTIFY_SOURCE needs.
option(TULVEX_HARDENING "Build with Debian's hardening flags" ON)
if(TULVEX_HARDENING AND NOT TULVEX_SANITIZE AND NOT TULVEX_FUZZ)
  add_compile_options(-fstack-protector-strong)
  # (dpkg-buildflags' own level wins when its flags are in CXXFLAGS.)
  if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug" AND NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
    add_compile_definitions(_FORTIFY_SOURCE=2)
  endif()
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()

# Hardening for the normal build. The packaged build (make package, debian/rules) takes Debian's
# whole set from dpkg-buildflags: fortified C library calls, stack protector, stack clash and
# control-flow protection, position-independent programs, -z relro -z now. The normal build gets
# the part of it that costs nothing measurable: fortified calls, position-independent programs and
# the read-only relocations bound at start. (The stack and control-flow protections made the
# in-process form keystroke of tulvex_bench about a third slower.) Left out under the sanitizers,
# which replace the fortified calls with their own checks, and without optimisation, which
# _FORTIFY_SOURCE needs.
option(TULVEX_HARDENING "Build with the hardening that costs nothing measurable" ON)
if(TULVEX_HARDENING AND NOT TULVEX_SANITIZE AND NOT TULVEX_FUZZ)
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  # (dpkg-buildflags' own level wins when its flags are in CXXFLAGS.)
  if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug" AND NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
    add_compile_definitions(_FORTIFY_SOURCE=2)
  endif()
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()

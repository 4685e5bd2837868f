# The hardening that Debian builds its packages with (dpkg-buildflags): fortified C library calls,
# stack protector and stack clash protection, control-flow protection, position-independent
# programs and a read-only relocation table bound at start (-z relro -z now). The packaged build
# (make package, debian/rules) takes the flags from dpkg-buildflags itself; these give the normal
# build the same, since they cost it nothing measurable. Left out under the sanitizers, which
# replace the fortified calls with their own checks, and without optimisation, which
# _FORTIFY_SOURCE needs.
option(TULVEX_HARDENING "Build with the hardening flags Debian uses" ON)
if(TULVEX_HARDENING AND NOT TULVEX_SANITIZE AND NOT TULVEX_FUZZ)
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_compile_options(-fstack-protector-strong -fstack-clash-protection -fcf-protection)
  # (dpkg-buildflags' own level wins when its flags are in CXXFLAGS.)
  if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug" AND NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
    add_compile_definitions(_FORTIFY_SOURCE=2)
  endif()
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()

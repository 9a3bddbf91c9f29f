# Initial cache of the release build (scripts/build-release.sh): an optimised
# program and only what the Debian package needs; no tests, benchmarks or
# developer tools.
set(CMAKE_BUILD_TYPE Release CACHE STRING "")
# Debian's flags with every hardening feature (stack protector, _FORTIFY_SOURCE,
# relro and now, PIE), from dpkg-buildflags; CMake has no CPPFLAGS, so the
# preprocessor's go with the compilers'. Forced: a changed dpkg reaches an
# existing build folder too.
set(ENV{DEB_BUILD_MAINT_OPTIONS} hardening=+all)
foreach(kind CFLAGS CXXFLAGS CPPFLAGS LDFLAGS)
  execute_process(COMMAND dpkg-buildflags --get ${kind} OUTPUT_VARIABLE deb_${kind}
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endforeach()
# Without -g: CPack strips the program, so its debug information would only
# cost compile time.
foreach(kind CFLAGS CXXFLAGS)
  string(REGEX REPLACE "(^| )-g( |$)" " " deb_${kind} "${deb_${kind}}")
endforeach()
set(CMAKE_C_FLAGS "${deb_CPPFLAGS} ${deb_CFLAGS}" CACHE STRING "" FORCE)
set(CMAKE_CXX_FLAGS "${deb_CPPFLAGS} ${deb_CXXFLAGS}" CACHE STRING "" FORCE)
set(CMAKE_EXE_LINKER_FLAGS "${deb_LDFLAGS}" CACHE STRING "" FORCE)
# dpkg-buildflags sets the optimisation level; at -O3 GCC 12 also warns falsely inside libstdc++.
set(CMAKE_CXX_FLAGS_RELEASE "-DNDEBUG" CACHE STRING "" FORCE)
set(CMAKE_C_FLAGS_RELEASE "-DNDEBUG" CACHE STRING "" FORCE)
set(QUILLAMO_DESKTOP ON CACHE BOOL "")
set(QUILLAMO_TESTS OFF CACHE BOOL "")
set(QUILLAMO_BENCHMARKS OFF CACHE BOOL "")
set(QUILLAMO_FUZZ OFF CACHE BOOL "")
set(QUILLAMO_SANITIZE OFF CACHE BOOL "")
set(QUILLAMO_TEST_SEAMS OFF CACHE BOOL "")
set(CPACK_GENERATOR DEB CACHE STRING "")

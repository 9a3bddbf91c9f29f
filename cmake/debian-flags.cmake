# Initial cache of the main build (scripts/build.sh) and, through
# packaging/release.cmake, of the release build: the same compile flags in
# both, so the release build takes from the compiler cache the objects the
# main build made (all but those of the sources with test seams: the compiler
# cache compares the preprocessed sources when the command lines differ).
# Forced: a changed dpkg or a changed file here reaches an existing build
# folder too (scripts/build.sh configures again when this file changes).
set(CMAKE_BUILD_TYPE Release CACHE STRING "" FORCE)
# Debian's flags with every hardening feature (stack protector, _FORTIFY_SOURCE,
# relro and now, PIE), from dpkg-buildflags; CMake has no CPPFLAGS, so the
# preprocessor's go with the compilers'.
set(ENV{DEB_BUILD_MAINT_OPTIONS} hardening=+all)
foreach(kind CFLAGS CXXFLAGS CPPFLAGS LDFLAGS)
  execute_process(COMMAND dpkg-buildflags --get ${kind} OUTPUT_VARIABLE deb_${kind}
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endforeach()
# Line tables and function names (-g1) instead of full debug information (-g):
# enough for backtraces, and full information (types and variables) took a
# fifth of a library's compile and a third of a test's. The package's program
# is stripped in any case.
foreach(kind CFLAGS CXXFLAGS)
  string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" deb_${kind} "${deb_${kind}}")
endforeach()
set(CMAKE_C_FLAGS "${deb_CPPFLAGS} ${deb_CFLAGS}" CACHE STRING "" FORCE)
set(CMAKE_CXX_FLAGS "${deb_CPPFLAGS} ${deb_CXXFLAGS}" CACHE STRING "" FORCE)
set(CMAKE_EXE_LINKER_FLAGS "${deb_LDFLAGS}" CACHE STRING "" FORCE)
# dpkg-buildflags sets the optimisation level; at -O3 GCC 12 also warns falsely inside libstdc++.
set(CMAKE_CXX_FLAGS_RELEASE "-DNDEBUG" CACHE STRING "" FORCE)
set(CMAKE_C_FLAGS_RELEASE "-DNDEBUG" CACHE STRING "" FORCE)
# The project's own compiler: warnings are errors in both builds.
set(QUILLAMO_WERROR ON CACHE BOOL "" FORCE)

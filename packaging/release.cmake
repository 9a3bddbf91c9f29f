# Initial cache of the release build (scripts/build-release.sh): an optimised
# program and only what the Debian package needs; no tests, benchmarks or
# developer tools.
set(CMAKE_BUILD_TYPE Release CACHE STRING "")
# Debian's optimisation level; at -O3 GCC 12 also warns falsely inside libstdc++.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "")
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "")
set(QUILLAMO_DESKTOP ON CACHE BOOL "")
set(QUILLAMO_TESTS OFF CACHE BOOL "")
set(QUILLAMO_BENCHMARKS OFF CACHE BOOL "")
set(QUILLAMO_FUZZ OFF CACHE BOOL "")
set(QUILLAMO_SANITIZE OFF CACHE BOOL "")
set(QUILLAMO_TEST_SEAMS OFF CACHE BOOL "")
set(CPACK_GENERATOR DEB CACHE STRING "")

# Initial cache of the release build (scripts/build-release.sh): an optimised
# program with the main build's compile flags (cmake/debian-flags.cmake) and
# only what the Debian package needs; no tests, benchmarks, developer tools or
# test seams.
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/debian-flags.cmake)
set(QUILLAMO_DESKTOP ON CACHE BOOL "")
set(QUILLAMO_TESTS OFF CACHE BOOL "")
set(QUILLAMO_BENCHMARKS OFF CACHE BOOL "")
set(QUILLAMO_FUZZ OFF CACHE BOOL "")
set(QUILLAMO_SANITIZE OFF CACHE BOOL "")
set(QUILLAMO_TEST_SEAMS OFF CACHE BOOL "")
set(CPACK_GENERATOR DEB CACHE STRING "")

# Warnings and sanitizers for our own targets only.
add_library(quillamo_options INTERFACE)
target_compile_options(quillamo_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align
  -Wunused -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough
  -Werror=return-type)
# Line tables and function names serve backtraces; the full debug information
# (types and variables) took a fifth of a library's compile and a third of a
# test's, for a build nobody steps through in a debugger as a rule.
target_compile_options(quillamo_options INTERFACE $<$<CONFIG:RelWithDebInfo>:-g1>)
if(QUILLAMO_WERROR)
  target_compile_options(quillamo_options INTERFACE -Werror)
endif()
if(QUILLAMO_SANITIZE)
  target_compile_options(quillamo_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(quillamo_options INTERFACE -fsanitize=address,undefined)
endif()
if(QUILLAMO_TEST_SEAMS)
  target_compile_definitions(quillamo_options INTERFACE QUILLAMO_TEST_SEAMS)
endif()

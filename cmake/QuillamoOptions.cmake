# Warnings and sanitizers for our own targets only.
add_library(quillamo_options INTERFACE)
target_compile_options(quillamo_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align
  -Wunused -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough
  -Werror=return-type)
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

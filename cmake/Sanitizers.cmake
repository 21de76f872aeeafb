if(BANKSHOT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # Our recycling allocators step aside, so that the sanitizer sees every block.
  add_compile_definitions(BANKSHOT_ASAN=1)
endif()

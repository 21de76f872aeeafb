if(BANKSHOT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # Lets our own allocators tell AddressSanitizer which of their blocks are free.
  add_compile_definitions(BANKSHOT_ASAN=1)
endif()

# Warnings for our own targets only; system headers stay quiet.
function(bankshot_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wpedantic)
endfunction()

# The engine is held to its warnings: a new one fails the build.
function(bankshot_engine_warnings target)
  bankshot_warnings(${target})
  target_compile_options(${target} PRIVATE -Werror)
endfunction()

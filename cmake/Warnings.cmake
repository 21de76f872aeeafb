# Warnings for our own targets only; system headers stay quiet.
function(bankshot_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wpedantic)
endfunction()

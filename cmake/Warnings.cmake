# Warnings for our own targets only; system headers stay quiet.
function(bankshot_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wpedantic)
endfunction()

# The developers' builds (test.sh, CI) hold the engine to its warnings: a new
# one fails the build. A packager's build, on another compiler or at another
# optimisation level, must not fail on a warning that compiler makes up
# (GCC 12's -O3 finds false -Wrestrict in std::string code), so it is off
# unless asked for.
option(BANKSHOT_WERROR "Treat the engine's warnings as errors" OFF)
function(bankshot_engine_warnings target)
  bankshot_warnings(${target})
  if(BANKSHOT_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Warnings are errors everywhere: both compilers must build the tree cleanly.
function(vantry_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror -Wshadow
                                             -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
                                             -Woverloaded-virtual -Wimplicit-fallthrough)
endfunction()

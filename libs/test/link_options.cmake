# What a program that links the library adds to its link, in one place for
# the CMake targets and the pkg-config files: --gc-sections keeps only what
# the program reaches of the library, whose functions and data each have a
# section of their own. The crash stack reads the names of the program's
# functions from its symbol table, so the program exports none of them.
set(quort_program_link_flags -Wl,--gc-sections)
# The compile options that give every function and object of the library a
# section of its own.
set(quort_section_flags -ffunction-sections -fdata-sections)

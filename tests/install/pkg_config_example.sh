#!/bin/sh
# The README's pkg-config line as it stands, which check_install.cmake runs
# in a directory holding my_tests.cpp, with PKG_CONFIG_PATH at the installed
# package and c++ the compiler under test.
set -e
c++ -std=c++17 my_tests.cpp $(pkg-config --cflags --libs quort_test_exec_monitor)
./a.out

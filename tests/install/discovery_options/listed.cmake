# Read by CTest after the discovered tests: every test the first discovery
# listed gets LISTED=1 in its environment.
set_tests_properties(${my_tests_names} PROPERTIES ENVIRONMENT LISTED=1)

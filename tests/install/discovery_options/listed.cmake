# Read by CTest after the discovered tests: every test the first discovery
# listed gets LISTED=1 in its environment.
set_tests_properties(${first_tests} PROPERTIES ENVIRONMENT LISTED=1)

# A Debian package of what the install rules install, made in the build
# tree by `cpack -G DEB`: quort_<version>_<architecture>.deb, under /usr.
# Its files are those of `cmake --install`, so the package config and the
# pkg-config files find everything from where they are, as there.
set(CPACK_PACKAGE_NAME quort)
set(CPACK_PACKAGE_VENDOR "The Quort.Test authors")
set(CPACK_PACKAGE_CONTACT "The Quort.Test authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "unit-test execution library for C++ test programs")
set(CPACK_PACKAGE_DESCRIPTION "Quort.Test: the static libraries quort_unit_test_framework and
quort_test_exec_monitor, their headers, the CMake package quort (with
quort_discover_tests), pkg-config files and the documentation.
MIT licence: /usr/share/doc/quort/copyright.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
include(CPack)

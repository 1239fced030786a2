#include <quort/test/impl/test_main.ipp>

#include <quort/test/impl/test_tools.ipp>

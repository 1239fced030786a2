#include <quort/test/impl/unit_test_log.ipp>

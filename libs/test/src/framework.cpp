#include <quort/test/impl/framework.ipp>

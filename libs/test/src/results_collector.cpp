#include <quort/test/impl/results_collector.ipp>

// The one-check program on GoogleTest, with its own main library.
#include <gtest/gtest.h>

extern int volatile bench_one;
int volatile bench_one = 1;

TEST(one, one) { EXPECT_TRUE(bench_one == 1); }

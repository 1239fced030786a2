// Paths the run writes are taken from the directory the program starts in.
#include "config/absolute_path.hpp"

#include <gtest/gtest.h>

#include <string>

#include <unistd.h>

namespace {

using quort::unit_test::ut_detail::absolute_path;

std::string working_directory()
{
    char directory[4096];
    return getcwd(directory, sizeof directory) ? directory : "";
}

TEST(absolute_path, joins_a_relative_path_to_the_working_directory)
{
    EXPECT_EQ(absolute_path("junit.xml"), working_directory() + "/junit.xml");
    EXPECT_EQ(absolute_path("out/../r.xml"), working_directory() + "/out/../r.xml");
    EXPECT_EQ(absolute_path("./r.xml"), working_directory() + "/./r.xml");
}

TEST(absolute_path, leaves_an_absolute_or_empty_path_as_it_is)
{
    EXPECT_EQ(absolute_path("/tmp/r.xml"), "/tmp/r.xml");
    EXPECT_EQ(absolute_path("//r.xml"), "//r.xml");
    EXPECT_EQ(absolute_path(""), "");
}

} // namespace

#include <gtest/gtest.h>
#include "tables/trace_build.hpp"
TEST(TraceBuild, Placeholder) {}

#include <gtest/gtest.h>
#include "hosts/test_host.hpp"
#include "tests/exact.hpp"
TEST(Lumivard, Example) {
    auto f = test_host::load_module("lumivard");
    auto r = test_host::call(f, 1, {test_host::matrix(3, 3, {1, 0, 1, 2, 1, 0, 0, 1, 2}), test_host::column({1, -1, 2})});
    expect_bits(r[0].values, {0, 4, 6, 16, 2, 8, 24, 0, 6, 30, 0, 0, 8, 0, 0, 0});
}

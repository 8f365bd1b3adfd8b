/*
 * Holds one empty test, which passes once the program builds.
 */
#include <gtest/gtest.h>
TEST(Dummy, Builds) {}

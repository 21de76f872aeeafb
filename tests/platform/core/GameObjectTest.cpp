#include <gtest/gtest.h>
#include "platform/core/Engine.h"
TEST(Smoke, Builds) { bs::Engine e; SUCCEED(); }

#include <gtest/gtest.h>
#include "shell/UPanel.h"
TEST(Applist, Builds) { vorda::TUPanel p; EXPECT_EQ(p.windowTitle(), QString::fromUtf8("Sol·licituds")); }

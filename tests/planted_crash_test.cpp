#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

// A test binary with a fault planted on demand, to show that run_gtest_binary.sh fails
// it: PLACETAB_PLANT=failure (an assertion fails), during (a crash inside a test), after
// (a crash once the report is written). With no plant it passes.

namespace {

const char* plant()
{
    const char* value = std::getenv("PLACETAB_PLANT");
    return value ? value : "";
}

void crash()
{
    volatile int* nowhere = nullptr;
    *nowhere = 1;
}

struct crash_at_exit {
    ~crash_at_exit()
    {
        if (std::strcmp(plant(), "after") == 0)
            crash();
    }
} at_exit;

TEST(PlantedFault, First)
{
    EXPECT_NE(std::strcmp(plant(), "failure"), 0) << "the planted failure";
}

TEST(PlantedFault, Second)
{
    if (std::strcmp(plant(), "during") == 0)
        crash();
    SUCCEED();
}

}  // namespace

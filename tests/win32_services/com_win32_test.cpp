#include "platform/com.hpp"

#include <objbase.h>

#include <gtest/gtest.h>

#include <thread>

namespace vantrel::platform {
namespace {

// Whether the calling thread is in a single-threaded apartment (the process's first one is
// its main one).
bool InApartment() {
    APTTYPE type{};
    APTTYPEQUALIFIER qualifier{};
    return ::CoGetApartmentType(&type, &qualifier) == S_OK &&
           (type == APTTYPE_STA || type == APTTYPE_MAINSTA);
}

TEST(ComApartmentTest, HoldsTheThreadInAnApartmentWhileItLivesAndNests) {
    // A thread of its own starts outside any apartment.
    std::thread([] {
        EXPECT_FALSE(InApartment());
        {
            const ComApartment outer;
            EXPECT_TRUE(InApartment());
            {
                const ComApartment inner;
                EXPECT_TRUE(InApartment());
            }
            EXPECT_TRUE(InApartment()) << "the inner end undid the outer initialisation";
        }
        EXPECT_FALSE(InApartment());
    }).join();
}

} // namespace
} // namespace vantrel::platform

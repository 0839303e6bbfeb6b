// The library without a display: memory bitmaps, palettes and datafiles.
#include <allegro.h>
#include <cerrno>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

struct AllegroWithoutDisplay : ::testing::Environment {
    void SetUp() override
    {
        ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
        set_color_depth(8);
    }
};

const auto *env = ::testing::AddGlobalTestEnvironment(new AllegroWithoutDisplay);

}  // namespace

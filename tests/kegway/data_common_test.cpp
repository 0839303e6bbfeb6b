// The common datafile the game starts with: the built one has every object
// the menus use, of the kind they use it as; anything else is refused.
#include <gtest/gtest.h>

#include <allegro.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "kegway/data_common.h"

using namespace kegway;

struct CommonDatafile : ::testing::Test {
    static void SetUpTestSuite() { install_allegro(SYSTEM_NONE, &errno, atexit); }
    static std::string kdata(const char *name) { return std::string(GAME_DIR) + "/KDATA/" + name; }
};

TEST_F(CommonDatafile, BuiltFileHasWhatTheMenusUse)
{
    if (!exists(kdata("COMMON.DAT").c_str()))
        GTEST_SKIP() << "KDATA/COMMON.DAT is not built";
    DATAFILE *data = load_common_datafile(kdata("COMMON.DAT").c_str());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data[COMMON_FONT].type, DAT_FONT);
    unload_datafile(data);
}

TEST_F(CommonDatafile, OtherFilesAreRefused)
{
    // A level set: a whole datafile, but of text objects.
    EXPECT_EQ(load_common_datafile(kdata("LEVELS01.DAT").c_str()), nullptr);
    EXPECT_EQ(load_common_datafile(kdata("NOSUCH.DAT").c_str()), nullptr);
}

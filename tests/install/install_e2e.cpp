// Each game installed into a temporary prefix and started through its
// launcher from another working folder finds its data and quits.
#include <gtest/gtest.h>

#include <cstdlib>

#include "harness.h"

namespace {

struct InstalledGame {
    const char *name;
};

class Installed : public ::testing::TestWithParam<InstalledGame> {
};

TEST_P(Installed, StartsThroughItsLauncherAndQuits)
{
    Session s;
    ASSERT_TRUE(session_open(s));
    const std::string prefix = s.root + "/prefix";
    const std::string install = std::string("sh '") + SOURCE_DIR + "/tools/install.sh' install '" +
                                prefix + "' '" + GAME_DIR + "' >/dev/null";
    ASSERT_EQ(std::system(install.c_str()), 0);

    // The launcher is started from the copied game folder's place, not its own.
    ASSERT_TRUE(launch(s, std::string("../prefix/bin/") + GetParam().name));
    EXPECT_TRUE(wait_picture(s, 20000)) << program_output(s);
    save_png(screenshot(s), artifact_dir() + "/installed_" + GetParam().name + ".png");

    // Skip any title sequence, then leave each screen with Esc.
    int code = -1;
    bool ended = false;
    for (int i = 0; i < 20 && !ended; i++) {
        click(s, 320, 470);
        key_tap(s, XK_Escape);
        ended = wait_exit(s, 1500, &code);
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(code, 0) << program_output(s);
    session_close(s);
}

INSTANTIATE_TEST_SUITE_P(Games, Installed,
                         ::testing::Values(InstalledGame{"kegway"}, InstalledGame{"tunnelix"},
                                           InstalledGame{"tiltpile"}),
                         [](const ::testing::TestParamInfo<InstalledGame> &p) {
                             return std::string(p.param.name);
                         });

}  // namespace

// Each game installed into a temporary prefix and started through its
// launcher from another working folder finds its data and quits.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "harness.h"

namespace {

struct InstalledGame {
    const char *name;
};

class Installed : public ::testing::TestWithParam<InstalledGame> {
protected:
    Session s;
    void TearDown() override { session_close(s); }
};

TEST_P(Installed, StartsThroughItsLauncherAndQuits)
{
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

// Installed by root for every user and started by another user: the
// install stays as it was, and the player's saves go to their own folder.
TEST_P(Installed, SharedInstallKeepsEachPlayersSavesInTheirOwnFolder)
{
    const passwd *player = getpwnam("nobody");
    if (geteuid() != 0 || !player)
        GTEST_SKIP() << "needs root, to start the game as another user";
    ASSERT_TRUE(session_open(s));
    const std::string prefix = s.root + "/prefix", name = GetParam().name;
    ASSERT_EQ(std::system(("sh '" SOURCE_DIR "/tools/install.sh' install '" + prefix + "' '" GAME_DIR
                           "' >/dev/null && chmod 755 '" + s.root + "' && chown -R nobody '" + s.home + "'")
                              .c_str()),
              0);
    const std::string listing = "cd '" + prefix + "' && find . | sort";
    auto install_files = [&] {
        std::string out;
        if (FILE *p = popen(listing.c_str(), "r")) {
            char buf[4096];
            while (size_t n = fread(buf, 1, sizeof buf, p))
                out.append(buf, n);
            pclose(p);
        }
        return out;
    };
    const std::string before = install_files();

    s.as_other_user = true;
    s.uid = player->pw_uid;
    s.gid = player->pw_gid;
    ASSERT_TRUE(launch(s, std::string("../prefix/bin/") + name));
    EXPECT_TRUE(wait_picture(s, 20000)) << program_output(s);
    usleep(1500 * 1000);
    send_signal(s, SIGTERM);
    int code = -1;
    ASSERT_TRUE(wait_exit(s, EXIT_WAIT_MS, &code));
    EXPECT_EQ(code, 0) << program_output(s);

    EXPECT_EQ(install_files(), before) << "the shared install was written to";
    const std::string own = s.home + "/.local/share/" + name + "/";
    struct stat st;
    const char *saved = name == "kegway" ? "KDATA/KPREFS.TXT" : name == "tunnelix" ? "molepref.bin" : nullptr;
    if (saved) {
        ASSERT_EQ(lstat((own + saved).c_str(), &st), 0) << own + saved;
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_uid, player->pw_uid);
    }
    // The install's data is found through the player's folder.
    const char *data = name == "kegway" ? "KDATA/COMMON.DAT" : name == "tunnelix" ? "moledata.dat" : "tiltdata.dat";
    ASSERT_EQ(lstat((own + data).c_str(), &st), 0) << own + data;
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    session_close(s);
}

INSTANTIATE_TEST_SUITE_P(Games, Installed,
                         ::testing::Values(InstalledGame{"kegway"}, InstalledGame{"tunnelix"},
                                           InstalledGame{"tiltpile"}),
                         [](const ::testing::TestParamInfo<InstalledGame> &p) {
                             return std::string(p.param.name);
                         });

}  // namespace

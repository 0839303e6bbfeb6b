// The three programs start, open their window and end on the paths a
// player meets before any game data is there.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "harness.h"

struct Started : ::testing::Test {
    Session s;
    void TearDown() override { session_close(s); }
};

struct MissingData {
    const char *program;
    const char *omit;
    int code;
    const char *message;
};

TEST_F(Started, EachProgramEndsOnItsMissingDataPath)
{
    const MissingData cases[] = {
        {"kegway", "KDATA/COMMON.DAT", 1, "Error loading KDATA/COMMON.DAT\n"},
        {"tiltpile", "tiltdata.dat", 1, "Error loading tiltdata.dat\n"},
        {"tunnelix", "moledata.dat", 1, "Error loading attractor\n"},
    };
    for (const MissingData &c : cases) {
        SCOPED_TRACE(c.program);
        ASSERT_TRUE(session_open(s, {c.omit}));
        ASSERT_TRUE(launch(s, c.program));
        int code = -1;
        ASSERT_TRUE(wait_exit(s, 20000, &code));
        EXPECT_EQ(code, c.code);
        std::string out = program_output(s);
        if (*c.message) {
            EXPECT_NE(out.find(c.message), std::string::npos) << out;
        }
        EXPECT_EQ(out.find("Couldn't open screen"), std::string::npos) << out;
        session_close(s);
    }
}

// A datafile cut short or with a damaged object header once crashed the
// library's loader; now it takes the same path as a missing one.
TEST_F(Started, DamagedDatafileTakesTheMissingDataPath)
{
    const MissingData cases[] = {
        {"tiltpile", "tiltdata.dat", 1, "Error loading tiltdata.dat\n"},
        {"tunnelix", "moledata.dat", 1, "Error loading attractor\n"},
    };
    enum Damage { CUT_SHORT, COUNT_CHANGED };
    for (const MissingData &c : cases) {
        for (Damage damage : {CUT_SHORT, COUNT_CHANGED}) {
            SCOPED_TRACE(std::string(c.program) + (damage == CUT_SHORT ? " cut short" : " count"));
            ASSERT_TRUE(session_open(s));
            const std::string path = s.dir + "/" + c.omit;
            FILE *f = std::fopen(path.c_str(), "r+b");
            ASSERT_NE(f, nullptr) << path;
            std::fseek(f, 0, SEEK_END);
            const long size = std::ftell(f);
            if (damage == CUT_SHORT) {
                ASSERT_EQ(ftruncate(fileno(f), size / 2), 0);
            } else {
                // Bytes 8-11 count the objects that follow.
                std::fseek(f, 11, SEEK_SET);
                std::fputc(0x67, f);
            }
            std::fclose(f);
            ASSERT_TRUE(launch(s, c.program));
            int code = -1;
            ASSERT_TRUE(wait_exit(s, 20000, &code)) << "still running";
            EXPECT_EQ(code, c.code);
            if (*c.message) {
                const std::string out = program_output(s);
                EXPECT_NE(out.find(c.message), std::string::npos) << out;
            }
            session_close(s);
        }
    }
}

// kegway has no screen of its own yet and closes as soon as its data is
// loaded, so the window is watched on the two programs that stay up.
TEST_F(Started, WindowedSwitchOpensTitledWindow)
{
    const char *titles[][2] = {{"tiltpile", "Tiltpile V1.0"}, {"tunnelix", "Tunnelix V1.05"}};
    for (auto &t : titles) {
        SCOPED_TRACE(t[0]);
        ASSERT_TRUE(session_open(s));
        ASSERT_TRUE(launch(s, t[0], {"-fliptype4"}));
        WindowInfo w;
        ASSERT_TRUE(wait_window(s, t[1], 20000, &w)) << program_output(s);
        EXPECT_EQ(w.w, 640);
        EXPECT_EQ(w.h, 480);
        session_close(s);
    }
}

TEST_F(Started, EveryPresentationModeShowsThePicture)
{
    for (const char *mode : {"", "-fliptype3", "-fliptype4"}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(session_open(s));
        std::vector<std::string> args;
        if (*mode)
            args.push_back(mode);
        ASSERT_TRUE(launch(s, "tiltpile", args));
        EXPECT_TRUE(wait_picture(s, 20000)) << program_output(s);
        EXPECT_TRUE(running(s));
        session_close(s);
    }
}

TEST_F(Started, NoDisplayReportsTheScreenMessage)
{
    for (const char *program : {"kegway", "tunnelix", "tiltpile"}) {
        SCOPED_TRACE(program);
        ASSERT_TRUE(session_open(s));
        // Without DISPLAY the library cannot open any screen.
        std::string cmd = "cd '" + s.dir + "' && env -u DISPLAY ./" + program + " > '" + s.output +
                          "' 2>&1";
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_NE(program_output(s).find("Couldn't open screen in 640*480*8\n"), std::string::npos);
        session_close(s);
    }
}

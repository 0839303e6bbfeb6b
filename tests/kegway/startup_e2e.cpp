// kegway's preferences around a real start and exit: the file a first run
// leaves behind, and the message a damaged progress line brings up before
// the display opens.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "e2e_screens.h"
#include "harness.h"
#include "kegway/levelset.h"
#include "kegway/prefs.h"
#include "kegway/settings.h"

using namespace kegway;

namespace {

const char BAD_PROGRESS[] = "Invalid progress in KPREFS.TXT, reset to 0";

std::string read_text(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

void write_text(const std::string &path, const std::string &text)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << text;
}

// The preferences text for the shipped level list with these progress values.
std::string prefs_for(const std::string &dir, int p0, int p1)
{
    settings_reset();
    levelset_reset();
    const std::string list = read_text(dir + "/KDATA/LEVLIST.TXT");
    level_list_parse(list.data(), (long)list.size());
    levelset.progress[0] = p0;
    levelset.progress[1] = p1;
    return prefs_text();
}

bool has_common_datafile(const Session &s)
{
    return std::ifstream(s.dir + "/KDATA/COMMON.DAT").good();
}

// Dismisses the library's message box (an xmessage window) with Return.
bool dismiss_message_box(Session &s)
{
    WindowInfo box;
    if (!wait_window(s, "xmessage", 20000, &box))
        return false;
    // Keys go to the window under the pointer on a display without a manager.
    mouse_move(s, box.x + box.w / 2, box.y + box.h / 2);
    return wait_until(
        [&] {
            key_tap(s, XK_Return);
            return !wait_window(s, "xmessage", 300);
        },
        10000);
}

struct Prefs : ::testing::Test {
    Session s;
    void TearDown() override { session_close(s); }
    std::string prefs_path() const { return s.dir + "/KDATA/KPREFS.TXT"; }
};

}  // namespace

TEST_F(Prefs, FirstRunWritesTheFileAndTheSecondKeepsIt)
{
    ASSERT_TRUE(session_open(s, {"KDATA/KPREFS.TXT"}));
    if (!has_common_datafile(s))
        GTEST_SKIP() << "KDATA/COMMON.DAT is not built";
    const std::string expected = prefs_for(s.dir, 0, 0);
    for (int run = 0; run < 2; run++) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(launch(s, "kegway"));
        int code = -1;
        ASSERT_TRUE(quit_game(s, &code)) << program_output(s);
        EXPECT_EQ(code, 0);
        EXPECT_EQ(read_text(prefs_path()), expected);
        EXPECT_EQ(program_output(s).find(BAD_PROGRESS), std::string::npos);
    }
}

TEST_F(Prefs, DamagedProgressIsReportedBeforeTheDisplayAndReset)
{
    ASSERT_TRUE(session_open(s));
    // A progress value raised by hand without its check value.
    std::string damaged = prefs_for(s.dir, 0, 5);
    const size_t at = damaged.find("progress=0,5,");
    ASSERT_NE(at, std::string::npos);
    damaged.replace(at, 13, "progress=0,10,");
    write_text(prefs_path(), damaged + "sndvol=64\r\n");

    ASSERT_TRUE(launch(s, "kegway"));
    ASSERT_TRUE(wait_until([&] { return program_output(s).find(BAD_PROGRESS) != std::string::npos; },
                           20000))
        << program_output(s);
    // The message is up before the game's window is.
    EXPECT_FALSE(wait_window(s, "Kegway V1.05", 500));
    ASSERT_TRUE(dismiss_message_box(s));
    int code = -1;
    ASSERT_TRUE(quit_game(s, &code)) << program_output(s);
    EXPECT_EQ(code, 0);
    if (has_common_datafile(s)) {
        // Written back at exit: progress reset, other settings kept.
        const std::string text = read_text(prefs_path());
        EXPECT_NE(text.find("\r\nsndvol=64\r\n"), std::string::npos) << text;
        EXPECT_NE(text.find("\r\nprogress=0,0,"), std::string::npos) << text;
    }
}

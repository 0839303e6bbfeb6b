#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "saves.h"
#include "system.h"
#include "temp_folder.h"

TEST(System, StoredPathsAcceptBackslashes)
{
    EXPECT_EQ(native_path("KDATA\\LEVSET01.DAT"), "KDATA/LEVSET01.DAT");
    EXPECT_EQ(native_path("KDATA/DEFLEVS.DAT#LEVEL01"), "KDATA/DEFLEVS.DAT#LEVEL01");
}

TEST(System, AtomicWriteReplacesWholeOrNotAtAll)
{
    const TempFolder dir("systest");
    std::string path = dir.file("save.bin");
    {
        std::ofstream(path) << "old contents";
    }
    ASSERT_EQ(write_file_atomic(path, "new", 3), 0);
    std::ifstream f(path);
    std::string got((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, "new");
    EXPECT_NE(access((path + ".new").c_str(), F_OK), 0);

    // A folder that cannot be written leaves the caller told and nothing behind.
    EXPECT_EQ(write_file_atomic(dir.file("missing/save.bin"), "x", 1), -1);
}

// A player's folder over a shared install: links to the install's files,
// kept up to date across an upgrade, never over the player's own files.
TEST(Saves, PlayersFolderMirrorsTheInstall)
{
    const TempFolder root("savestest");
    const std::string install = root.file("install"), mine = root.file("mine");
    auto put = [](const std::string &path, const char *text) { std::ofstream(path) << text; };
    auto read = [](const std::string &path) {
        std::ifstream f(path);
        return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    };
    auto is_link = [](const std::string &path) {
        struct stat st;
        return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    };
    ASSERT_EQ(mkdir(install.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((install + "/KDATA").c_str(), 0755), 0);
    put(install + "/KDATA/SET.DAT", "set");
    put(install + "/KDATA/LEVLIST.TXT", "shared list");
    put(install + "/KDATA/OLD.DAT", "old");

    saves_mirror(install, mine);
    EXPECT_TRUE(is_link(mine + "/KDATA/SET.DAT"));
    EXPECT_EQ(read(mine + "/KDATA/SET.DAT"), "set");

    // The player's own list and save; then an upgrade drops one file and
    // adds another.
    std::remove((mine + "/KDATA/LEVLIST.TXT").c_str());
    put(mine + "/KDATA/LEVLIST.TXT", "my list");
    put(mine + "/KDATA/KPREFS.TXT", "prefs");
    std::remove((install + "/KDATA/OLD.DAT").c_str());
    put(install + "/KDATA/NEW.DAT", "new");
    saves_mirror(install, mine);
    EXPECT_EQ(read(mine + "/KDATA/LEVLIST.TXT"), "my list");
    EXPECT_EQ(read(mine + "/KDATA/KPREFS.TXT"), "prefs");
    EXPECT_EQ(read(mine + "/KDATA/NEW.DAT"), "new");
    struct stat st;
    EXPECT_NE(lstat((mine + "/KDATA/OLD.DAT").c_str(), &st), 0) << "a link to a file that is gone";

    // A save replaces the link with the player's file; the install's stays.
    ASSERT_EQ(write_file_atomic(mine + "/KDATA/SET.DAT", "mine", 4), 0);
    EXPECT_FALSE(is_link(mine + "/KDATA/SET.DAT"));
    EXPECT_EQ(read(install + "/KDATA/SET.DAT"), "set");
}

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <allegro.h>
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "datafile.h"
#include "saves.h"
#include "system.h"
#include "temp_folder.h"

namespace {

std::string read_back(const std::string &path)
{
    std::ifstream f(path);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

}  // namespace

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

// A file written in pieces appears whole at the end; until then the old
// one stays.
TEST(System, PiecewiseAtomicWriteAppearsAtTheEnd)
{
    const TempFolder dir("systest");
    const std::string path = dir.file("session.rec");
    std::ofstream(path) << "old";
    FILE *f = atomic_open(path);
    ASSERT_NE(f, nullptr);
    std::fputs("first ", f);
    std::fflush(f);
    EXPECT_EQ(read_back(path), "old");
    std::fputs("second", f);
    ASSERT_EQ(atomic_close(f, path), 0);
    EXPECT_EQ(read_back(path), "first second");
    EXPECT_NE(access((path + ".new").c_str(), F_OK), 0);
}

// A full disk (here a file-size limit of 0, which stops root too): every
// atomic writer fails with the reason, leaves the old file as it was and
// no temporary file behind.
TEST(System, AtomicWritersKeepTheOldFileOnAFullDisk)
{
    install_allegro(SYSTEM_NONE, &errno, atexit);
    BITMAP *bmp = create_bitmap_ex(8, 16, 8);
    ASSERT_NE(bmp, nullptr);
    clear_to_color(bmp, 7);
    PALETTE pal = {};
    const TempFolder dir("systest");
    struct Writer {
        const char *what;
        int (*write)(const std::string &path, BITMAP *bmp, const RGB *pal);
    } writers[] = {
        {"whole", [](const std::string &path, BITMAP *, const RGB *) { return write_file_atomic(path, "new", 3); }},
        {"in pieces",
         [](const std::string &path, BITMAP *, const RGB *) {
             FILE *f = atomic_open(path);
             if (!f)
                 return -2;
             for (int i = 0; i < 1000; i++)
                 std::fputs("a line of a recording\n", f);
             return atomic_close(f, path);
         }},
        {"a picture", [](const std::string &path, BITMAP *b, const RGB *p) { return save_bmp_atomic(path.c_str(), b, p); }},
    };
    signal(SIGXFSZ, SIG_IGN);
    rlimit was;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &was), 0);
    for (const Writer &w : writers) {
        const std::string path = dir.file("save.bin");
        std::ofstream(path) << "old";
        rlimit full = was;
        full.rlim_cur = 0;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
        errno = 0;
        const int result = w.write(path, bmp, pal);
        const int reason = errno;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &was), 0);
        EXPECT_EQ(result, -1) << w.what;
        EXPECT_EQ(reason, EFBIG) << w.what << ": " << std::strerror(reason);
        EXPECT_EQ(read_back(path), "old") << w.what;
        EXPECT_NE(access((path + ".new").c_str(), F_OK), 0) << w.what;
    }
    signal(SIGXFSZ, SIG_DFL);
    destroy_bitmap(bmp);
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

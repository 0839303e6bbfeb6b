#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

#include "system.h"

TEST(System, StoredPathsAcceptBackslashes)
{
    EXPECT_EQ(native_path("KDATA\\LEVSET01.DAT"), "KDATA/LEVSET01.DAT");
    EXPECT_EQ(native_path("KDATA/DEFLEVS.DAT#LEVEL01"), "KDATA/DEFLEVS.DAT#LEVEL01");
}

TEST(System, AtomicWriteReplacesWholeOrNotAtAll)
{
    char dir[] = "/tmp/systest-XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    std::string path = std::string(dir) + "/save.bin";
    {
        std::ofstream(path) << "old contents";
    }
    ASSERT_EQ(write_file_atomic(path, "new", 3), 0);
    std::ifstream f(path);
    std::string got((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, "new");
    EXPECT_NE(access((path + ".new").c_str(), F_OK), 0);

    // A folder that cannot be written leaves the caller told and nothing behind.
    EXPECT_EQ(write_file_atomic(std::string(dir) + "/missing/save.bin", "x", 1), -1);
    std::remove(path.c_str());
    rmdir(dir);
}

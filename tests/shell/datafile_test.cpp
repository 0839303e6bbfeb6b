// The structural check of datafiles: the generated datafiles pass it in
// every form the library reads (plain, compressed per object or as a whole,
// encrypted), and no damaged copy that passes it can crash the loader.
// Damaged copies are made by cutting the files short and by changing bytes;
// the small inputs below once crashed the library's loader outright.
#include <allegro.h>
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "shell/datafile.h"
#include "temp_folder.h"

namespace {

std::string scratch_dir()
{
    static const TempFolder dir("datafile_test");
    return dir.path;
}

std::string read_all(const std::string &path)
{
    std::string out;
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return out;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, n);
    std::fclose(f);
    return out;
}

void write_all(const std::string &path, const std::string &bytes)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::string from_hex(const char *hex)
{
    std::string out;
    for (const char *p = hex; p[0] && p[1];) {
        if (*p == ' ') {
            p++;
            continue;
        }
        out.push_back((char)std::strtol(std::string(p, 2).c_str(), nullptr, 16));
        p += 2;
    }
    return out;
}

// Copies a list of objects, writing each object's chunk compressed or not.
bool copy_objects(PACKFILE *in, PACKFILE *out, bool compress)
{
    long count = pack_mgetl(in);
    pack_mputl(count, out);
    for (long c = 0; c < count;) {
        long type = pack_mgetl(in);
        pack_mputl(type, out);
        if (type == DAT_PROPERTY) {
            pack_mputl(pack_mgetl(in), out);
            long size = pack_mgetl(in);
            pack_mputl(size, out);
            std::vector<char> buf(size);
            if (size && pack_fread(buf.data(), size, in) != size)
                return false;
            pack_fwrite(buf.data(), size, out);
            continue;
        }
        PACKFILE *from = pack_fopen_chunk(in, FALSE);
        PACKFILE *to = pack_fopen_chunk(out, compress);
        if (!from || !to)
            return false;
        bool ok = true;
        if (type == DAT_FILE) {
            ok = copy_objects(from, to, compress);
        } else {
            char buf[4096];
            long n;
            while ((n = pack_fread(buf, sizeof buf, from)) > 0)
                pack_fwrite(buf, n, to);
        }
        in = pack_fclose_chunk(from);
        out = pack_fclose_chunk(to);
        if (!ok || !in || !out)
            return false;
        c++;
    }
    return true;
}

enum Form { PLAIN, EACH_OBJECT_COMPRESSED, WHOLE_COMPRESSED, ENCRYPTED };

// The datafile at `from` rewritten in another form the library reads.
std::string rewrite(const std::string &from, Form form, const char *password)
{
    const char *names[] = {"plain", "objects", "whole", "encrypted"};
    const std::string to = scratch_dir() + "/" + names[form] + ".dat";
    packfile_password(nullptr);
    PACKFILE *in = pack_fopen(from.c_str(), F_READ_PACKED);
    if (!in)
        return "";
    if (form == ENCRYPTED)
        packfile_password(password);
    PACKFILE *out = pack_fopen(to.c_str(), form == PLAIN || form == EACH_OBJECT_COMPRESSED
                                               ? F_WRITE_NOPACK
                                               : F_WRITE_PACKED);
    bool ok = out && pack_mgetl(in) == DAT_MAGIC && pack_mputl(DAT_MAGIC, out) == DAT_MAGIC &&
              copy_objects(in, out, form == EACH_OBJECT_COMPRESSED);
    pack_fclose(in);
    if (out)
        pack_fclose(out);
    packfile_password(nullptr);
    return ok ? to : "";
}

// A datafile the check accepts must load, and its sprites must draw.
void expect_loads(const std::string &path, const std::string &what)
{
    DATAFILE *d = load_datafile(path.c_str());
    ASSERT_NE(d, nullptr) << what;
    BITMAP *canvas = create_bitmap_ex(8, 200, 200);
    for (int i = 0; d[i].type != DAT_END; i++)
        if (d[i].type == DAT_RLE_SPRITE && bitmap_color_depth(canvas) ==
                                               ((RLE_SPRITE *)d[i].dat)->color_depth)
            draw_rle_sprite(canvas, (RLE_SPRITE *)d[i].dat, 0, 0);
    destroy_bitmap(canvas);
    unload_datafile(d);
}

struct Source {
    std::string path;
    const char *password;  // null for files written without one
};

std::vector<Source> generated_datafiles()
{
    std::vector<Source> out = {{std::string(GAME_DIR) + "/moledata.dat", nullptr},
                               {std::string(GAME_DIR) + "/tiltdata.dat", nullptr}};
    // kegway's datafiles, once the build makes them: most are encrypted,
    // level sets need not be.
    const std::string kdata = std::string(GAME_DIR) + "/KDATA";
    if (DIR *dir = opendir(kdata.c_str())) {
        while (dirent *e = readdir(dir)) {
            const std::string name = e->d_name;
            if (name.size() <= 4 || name.compare(name.size() - 4, 4, ".DAT") != 0)
                continue;
            const std::string path = kdata + "/" + name;
            packfile_password(nullptr);
            PACKFILE *f = pack_fopen(path.c_str(), F_READ_PACKED);
            const bool plain = f != nullptr;
            pack_fclose(f);
            out.push_back({path, plain ? nullptr : KEGWAY_DAT_PASSWORD});
        }
        closedir(dir);
    }
    return out;
}

class DatafileCheck : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        install_allegro(SYSTEM_NONE, &errno, atexit);
        set_color_depth(8);
        set_color_conversion(COLORCONV_NONE);
    }
    void TearDown() override { packfile_password(nullptr); }
};

TEST_F(DatafileCheck, GeneratedDatafilesPassInEveryFormTheLibraryReads)
{
    for (const Source &s : generated_datafiles()) {
        SCOPED_TRACE(s.path);
        packfile_password(s.password);
        ASSERT_EQ(datafile_check(s.path.c_str()), 0);
        expect_loads(s.path, s.path);
        if (s.password)
            continue;  // the forms below are made from unencrypted files
        for (Form form : {PLAIN, EACH_OBJECT_COMPRESSED, WHOLE_COMPRESSED, ENCRYPTED}) {
            const std::string copy = rewrite(s.path, form, "open sesame");
            ASSERT_FALSE(copy.empty()) << form;
            packfile_password(form == ENCRYPTED ? "open sesame" : nullptr);
            EXPECT_EQ(datafile_check(copy.c_str()), 0) << form;
            expect_loads(copy, "form " + std::to_string(form));
            if (form == ENCRYPTED) {
                packfile_password("wrong one");
                EXPECT_EQ(datafile_check(copy.c_str()), -1) << "wrong password";
                packfile_password(nullptr);
                EXPECT_EQ(datafile_check(copy.c_str()), -1) << "no password";
            }
        }
    }
}

TEST_F(DatafileCheck, MissingFilesAndObjectPathsAreHandled)
{
    EXPECT_EQ(datafile_check((scratch_dir() + "/none.dat").c_str()), -1);
    EXPECT_EQ(datafile_check(nullptr), -1);
    EXPECT_EQ(load_datafile_checked((scratch_dir() + "/none.dat").c_str()), nullptr);
    const std::string tilt = std::string(GAME_DIR) + "/tiltdata.dat";
    EXPECT_EQ(datafile_check((tilt + "#FONT").c_str()), 0);
    DATAFILE *font = load_datafile_object_checked(tilt.c_str(), "FONT");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->type, DAT_FONT);
    unload_datafile_object(font);
}

// Small datafiles that each crashed load_datafile (null call, double free or
// a write past a buffer) before the check existed. Each one is refused.
const struct {
    const char *what;
    const char *hex;
} CRASHERS[] = {
#include "datafile_seeds.inc"
};

TEST_F(DatafileCheck, InputsThatCrashedTheLoaderAreRefused)
{
    const std::string path = scratch_dir() + "/seed.dat";
    for (const auto &c : CRASHERS) {
        write_all(path, from_hex(c.hex));
        EXPECT_EQ(datafile_check(path.c_str()), -1) << c.what;
    }
}

// Damaged copies: every cut near the start and a spread of cuts further in,
// and runs of random byte changes. Whatever passes must load. The test run
// is brief; DATAFILE_FUZZ_ROUNDS=n multiplies it for a longer search.
TEST_F(DatafileCheck, DamagedCopiesAreRefusedOrLoad)
{
    const char *rounds_text = std::getenv("DATAFILE_FUZZ_ROUNDS");
    const int rounds = rounds_text ? std::max(1, std::atoi(rounds_text)) : 1;
    std::mt19937 random(rounds_text ? (unsigned)time(nullptr) : 8u);
    const std::string path = scratch_dir() + "/damaged.dat";
    for (const Source &s : generated_datafiles()) {
        SCOPED_TRACE(s.path);
        std::vector<std::string> forms = {s.path};
        if (!s.password)
            forms.push_back(rewrite(s.path, EACH_OBJECT_COMPRESSED, nullptr));
        for (const std::string &form : forms) {
            packfile_password(s.password);
            const std::string whole = read_all(form);
            ASSERT_GT(whole.size(), 64u);
            // Large files cost more a check: fewer rounds of them.
            const int scale = whole.size() > (512u << 10) ? 1 : 5;
            std::vector<size_t> cuts;
            for (size_t n = 0; n < 96; n++)
                cuts.push_back(n);
            for (int i = 0; i < 2 * scale * rounds; i++)
                cuts.push_back(random() % whole.size());
            for (size_t n : cuts) {
                write_all(path, whole.substr(0, n));
                EXPECT_EQ(datafile_check(path.c_str()), -1) << "cut at " << n;
            }
            for (int i = 0; i < 5 * scale * rounds; i++) {
                std::string damaged = whole;
                const int changes = 1 + random() % 4;
                // Headers sit at the start of every object: aim half the
                // changes at the first kilobytes, where headers are dense.
                for (int k = 0; k < changes; k++) {
                    const size_t at = random() % 2 ? random() % std::min<size_t>(4096, whole.size())
                                                   : random() % whole.size();
                    damaged[at] = (char)(damaged[at] ^ (1 + random() % 255));
                }
                write_all(path, damaged);
                if (datafile_check(path.c_str()) == 0)
                    expect_loads(path, "changed copy " + std::to_string(i));
            }
        }
    }
}

}  // namespace

// A picture written while a protected datafile's password is in force
// opens without it, and the password stays in force for the datafile.
TEST(Pictures, WrittenInTheClearWhateverPasswordIsInForce)
{
    install_allegro(SYSTEM_NONE, &errno, atexit);
    BITMAP *bmp = create_bitmap_ex(8, 16, 8);
    ASSERT_NE(bmp, nullptr);
    clear_to_color(bmp, 7);
    PALETTE pal;
    for (int i = 0; i < 256; i++)
        pal[i] = RGB{(unsigned char)(i / 4), 0, 0, 0};
    const std::string path = scratch_dir() + "/shot.bmp";
    data_password("secret");
    ASSERT_EQ(save_bmp_atomic(path.c_str(), bmp, pal), 0);
    // Still in force: what is written now is encrypted.
    const std::string sealed = scratch_dir() + "/sealed.bin";
    PACKFILE *f = pack_fopen(sealed.c_str(), F_WRITE);
    ASSERT_NE(f, nullptr);
    pack_fputs("plain text\n", f);
    pack_fclose(f);
    data_password(nullptr);
    PALETTE back;
    BITMAP *read = load_bmp(path.c_str(), back);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(getpixel(read, 3, 3), 7);
    destroy_bitmap(read);
    FILE *raw = std::fopen(sealed.c_str(), "rb");
    char text[16] = {};
    ASSERT_NE(raw, nullptr);
    EXPECT_GT(std::fread(text, 1, 10, raw), 0u);
    std::fclose(raw);
    EXPECT_NE(std::string(text, 10), "plain text");
    destroy_bitmap(bmp);
}

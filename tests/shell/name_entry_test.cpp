// Name entry of the high-score tables: one key function over the two
// fields the programs use (kegway's and tiltpile's shared table, tunnelix's
// own), and the keys a tick hands it.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "shell/hiscore.h"
#include "shell/input.h"
#include "shell/name_entry.h"
#include "tunnelix/scores.h"
#include "../common/wide_font.h"

namespace {

const int ENTER = KEY_ENTER, PAD = KEY_ENTER_PAD, BACK = KEY_BACKSPACE;

struct Case {
    const char *what;
    const NameField *field;
    std::string before;
    int scancode, ascii;
    int font_w;  // 0: no font, else a font of characters this wide
    NameKey result;
    std::string after;
};

const std::string Z28(28, 'z'), Z27(27, 'z'), X18(18, 'x'), X17(17, 'x');
const NameField *SHARED = &HISCORE_NAME_FIELD, *TUNNELIX = &tunnelix::SCORES_NAME_FIELD;

const Case cases[] = {
    // The shared table.
    {"Enter on nothing names it", SHARED, "", ENTER, '\r', 0, NAME_ENTERED, "Mr Enterkey"},
    {"keypad Enter likewise", SHARED, "", PAD, '\r', 0, NAME_ENTERED, "Mr Enterkey"},
    {"Enter keeps a typed name", SHARED, "A ", PAD, '\r', 0, NAME_ENTERED, "A "},
    {"Backspace on nothing", SHARED, "", BACK, 8, 0, NAME_SAME, ""},
    {"Backspace", SHARED, "A ~", BACK, 8, 0, NAME_SHORTER, "A "},
    {"a letter", SHARED, "", KEY_A, 'A', 0, NAME_LONGER, "A"},
    {"space", SHARED, "A", KEY_SPACE, ' ', 0, NAME_LONGER, "A "},
    {"tilde, the last code taken", SHARED, "A ", KEY_TILDE, '~', 0, NAME_LONGER, "A ~"},
    {"a key without a character", SHARED, "A", KEY_UP, 0, 0, NAME_SAME, "A"},
    {"a control character", SHARED, "A", KEY_B, 2, 0, NAME_SAME, "A"},
    {"DEL", SHARED, "A", KEY_DEL, 127, 0, NAME_SAME, "A"},
    {"above ASCII", SHARED, "A", KEY_E, 233, 0, NAME_SAME, "A"},
    {"the 28th character", SHARED, Z27, KEY_Z, 'z', 0, NAME_LONGER, Z28},
    {"no 29th", SHARED, Z28, KEY_Z, 'z', 0, NAME_SAME, Z28},
    {"a full name still takes Backspace", SHARED, Z28, BACK, 8, 0, NAME_SHORTER, Z27},
    {"and Enter", SHARED, Z28, ENTER, '\r', 0, NAME_ENTERED, Z28},
    // 13 pixels a character: 24 fit the field's 323 pixels, the 25th would not.
    {"the widest name that fits", SHARED, std::string(23, 'W'), KEY_W, 'W', 13, NAME_LONGER,
     std::string(24, 'W')},
    {"one wider is refused", SHARED, std::string(24, 'W'), KEY_W, 'W', 13, NAME_SAME,
     std::string(24, 'W')},
    {"Backspace on a wide name", SHARED, std::string(24, 'W'), BACK, 8, 13, NAME_SHORTER,
     std::string(23, 'W')},

    // tunnelix's table.
    {"Enter on nothing leaves it empty", TUNNELIX, "", ENTER, '\r', 0, NAME_ENTERED, ""},
    {"Enter keeps a typed name", TUNNELIX, " a", PAD, '\r', 0, NAME_ENTERED, " a"},
    {"Backspace on nothing", TUNNELIX, "", BACK, 8, 0, NAME_SAME, ""},
    {"Backspace", TUNNELIX, " ab", BACK, 8, 0, NAME_SHORTER, " a"},
    {"a key without a character", TUNNELIX, "", KEY_LEFT, 0, 0, NAME_SAME, ""},
    {"space", TUNNELIX, "", KEY_SPACE, ' ', 0, NAME_LONGER, " "},
    {"code 31", TUNNELIX, "", KEY_A, 31, 0, NAME_SAME, ""},
    {"codes above ASCII", TUNNELIX, "ab", KEY_E, 200, 0, NAME_LONGER, "ab\xc8"},
    {"the 18th character", TUNNELIX, X17, KEY_X, 'x', 0, NAME_LONGER, X18},
    {"no 19th", TUNNELIX, X18, KEY_X, 'x', 0, NAME_SAME, X18},
    {"a full name takes no Enter", TUNNELIX, X18, ENTER, '\r', 0, NAME_SAME, X18},
    {"nor Backspace", TUNNELIX, X18, BACK, 8, 0, NAME_SAME, X18},
    // 17 pixels a character: 13 fit the 229 pixels, the 14th would not.
    {"the widest name that fits", TUNNELIX, std::string(12, 'W'), KEY_W, 'W', 17, NAME_LONGER,
     std::string(13, 'W')},
    {"one wider is refused", TUNNELIX, std::string(13, 'W'), KEY_W, 'W', 17, NAME_SAME,
     std::string(13, 'W')},
    {"a narrower one is not", TUNNELIX, std::string(12, 'W'), KEY_I, 'i', 17, NAME_LONGER,
     std::string(12, 'W') + "i"},
};

}  // namespace

TEST(NameEntry, KeysOnBothTablesFields)
{
    install_allegro(SYSTEM_NONE, &errno, atexit);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field == SHARED ? "shared table: " : "tunnelix: ") + c.what);
        FONT *font = c.font_w ? wide_font_create(c.font_w) : nullptr;
        char name[HISCORE_NAME_SIZE] = {};
        std::memcpy(name, c.before.data(), c.before.size());
        EXPECT_EQ(name_key(*c.field, name, c.scancode, c.ascii, font), c.result);
        EXPECT_EQ(std::string(name), c.after);
        if (font)
            wide_font_destroy(font);
    }
}

// Leaving the program ends a name with what was typed: the quit request
// hands name entry an Enter instead of the tick's keys.
TEST(NameEntry, TheQuitRequestTypesEnter)
{
    sampled = InputSample{};
    sampled.typed = {KEY_A << 8 | 'a', KEY_B << 8 | 'b'};
    EXPECT_EQ(name_keys(), sampled.typed);
    sampled.quit = true;
    EXPECT_EQ(name_keys(), std::vector<int>{KEY_ENTER << 8 | '\r'});
    sampled = InputSample{};
}

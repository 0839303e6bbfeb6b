// The reading of small text files: lines, keys and numbers.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "shell/textfile.h"

TEST(TextFile, LinesSplitAtEveryByteOutsidePrintableAscii)
{
    // Each hex escape ends at the letter l, which is no hex digit, so \x01 and \xff are single
    // bytes in front of "line" and "last".
    std::string text = "key=1\r\n\r\nsecond\x01line\xfflast";
    text_split(text);
    std::vector<std::string> lines;
    // Every line is read as a C string up to the NUL that replaced its separator; the bound size()
    // - 1 leaves out the closing NUL checked below.
    for (size_t p = 0; p < text.size() - 1; p = text_next_line(text, p))
        lines.push_back(text.c_str() + p);
    EXPECT_EQ(lines, (std::vector<std::string>{"key=1", "second", "line", "last"}));
    EXPECT_EQ(text.back(), '\0');
    std::string empty;
    text_split(empty);
    EXPECT_EQ(text_next_line(empty, 0), 0u);
}

TEST(TextFile, KeysAndNumbers)
{
    EXPECT_TRUE(text_starts_with("entry=3", "entry"));
    EXPECT_FALSE(text_starts_with("entr", "entry"));
    // The sign counts here and trailing text is ignored, while values beyond an int stop at its
    // limits.
    struct Case {
        const char *text;
        int value;
    } decimals[] = {{"42", 42},         {"  -7x", -7},           {"+5", 5},
                    {"abc", 0},         {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}};
    for (const Case &c : decimals)
        EXPECT_EQ(text_decimal(c.text), c.value) << c.text;

    std::string split = "level -12\r\n";
    text_split(split);
    int v = 0;
    EXPECT_TRUE(text_digits_from(split, 0, v));
    EXPECT_EQ(v, 12) << "signs and blanks before the digits are passed over";
    // Offset 9 is the \r just behind "-12", so no digits are left to find.
    EXPECT_FALSE(text_digits_from(split, 9, v));
    std::string big = "123456789012345";
    EXPECT_TRUE(text_digits_from(big, 0, v));
    EXPECT_EQ(v, INT_MAX);

    std::string out;
    text_add_line(out, "a");
    text_add_line(out, "b");
    EXPECT_EQ(out, "a\r\nb\r\n");
}

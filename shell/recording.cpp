/*
 * Turns a session's input into text and back. Writing gives a header, then a line only where a
 * tick differs from the one before or has typed keys, then the tick count and a running hash.
 * recording_parse checks the frame first (whole lines, header, program, end, hash), and only then
 * reads the sample lines and fills the gaps between them with the last held state. Nothing is
 * shared between calls; the hash passes from piece to piece as a value.
 */
#include "shell/recording.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace {

const char MAGIC[] = "tick recording 1";
// A session of more than a day at 100 ticks a second is not a recording.
const long MOST_TICKS = 100L * 60 * 60 * 24;
// Most typed keys accepted on one sample line; a longer list makes the line damaged.
const int MOST_TYPED = 256;
const int FAR = 100000;  // pointer positions beyond this are damage
const long MOST_DUE = 100000;

// Keys held, as comma-separated decimal scancodes. It starts at 1 because 0 is no key, and
// sample_line refuses it.
std::string list(const InputSample &s)
{
    std::string out;
    for (int k = 1; k < INPUT_KEYS; k++)
        if (s.keys[k])
            out += (out.empty() ? "" : ",") + std::to_string(k);
    return out.empty() ? "-" : out;
}

// Keys typed, in hexadecimal and in the order typed; repeats are kept.
std::string typed(const InputSample &s)
{
    std::string out;
    char hex[16];
    for (int t : s.typed) {
        std::snprintf(hex, sizeof hex, "%s%x", out.empty() ? "" : ",", (unsigned)t);
        out += hex;
    }
    return out.empty() ? "-" : out;
}

// Splits at single spaces; the text has no tabs or doubled spaces.
std::vector<std::string> words(const std::string &line)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t space = line.find(' ', start);
        // At the last word `space` is npos, and the huge count makes substr take the rest. A
        // doubled space would give an empty word, which number() refuses.
        out.push_back(line.substr(start, space - start));
        if (space == std::string::npos)
            return out;
        start = space + 1;
    }
}

// The whole word must be a number within low..high. The length limit keeps strtol from overflowing
// a 64-bit long.
bool number(const std::string &w, long low, long high, long &value, int base = 10)
{
    if (w.empty() || w.size() > 12)
        return false;
    char *end = nullptr;
    value = std::strtol(w.c_str(), &end, base);
    // strtol would skip leading blanks and take a plus sign; the test of the first character
    // refuses both, so only a minus or a digit may start a number.
    return *end == 0 && (w[0] == '-' || std::isxdigit((unsigned char)w[0])) && value >= low && value <= high;
}

// "-" gives an empty list. An empty item, as in "28,,59" or after a trailing comma, fails the
// whole list.
bool numbers(const std::string &w, long low, long high, int base, std::vector<long> &out)
{
    out.clear();
    if (w == "-")
        return true;
    size_t start = 0;
    for (;;) {
        const size_t comma = w.find(',', start);
        long v = 0;
        if (!number(w.substr(start, comma - start), low, high, v, base))
            return false;
        out.push_back(v);
        if (comma == std::string::npos)
            return true;
        start = comma + 1;
    }
}

// Seven words, or eight when the last is "q". `s` is set only once every word has passed; `tick`
// may already be changed on failure.
bool sample_line(const std::vector<std::string> &w, long &tick, InputSample &s)
{
    long x, y, b, due;
    std::vector<long> keys, keys_typed;
    if ((w.size() != 7 && w.size() != 8) || !number(w[0], 0, MOST_TICKS, tick) ||
        !number(w[1], -FAR, FAR, x) || !number(w[2], -FAR, FAR, y) || !number(w[3], 0, 7, b) ||
        !numbers(w[4], 1, INPUT_KEYS - 1, 10, keys) || !numbers(w[5], 0, 0xffff, 16, keys_typed) ||
        keys_typed.size() > (size_t)MOST_TYPED || !number(w[6], 0, MOST_DUE, due) ||
        (w.size() == 8 && w[7] != "q"))
        return false;
    s = InputSample{};
    s.mouse_x = (int)x;
    s.mouse_y = (int)y;
    s.buttons = (int)b;
    for (long k : keys)
        s.keys[k] = true;
    for (long t : keys_typed)
        s.typed.push_back((int)t);
    s.due = (int)due;
    s.quit = w.size() == 8;
    return true;
}

}  // namespace

// Passing the result back in as `h` gives the same value as hashing the joined text at once, so a
// recording can be checked piece by piece as it is written.
uint32_t recording_check(const std::string &text, uint32_t h)
{
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

std::string recording_header(const Recording &r)
{
    return std::string(MAGIC) + "\nprogram " + r.program + "\nseed " + std::to_string(r.seed) + "\n";
}

std::string recording_line(long tick, const InputSample &s, const InputSample *before)
{
    // holds_as leaves out typed keys, so they are tested apart: a key typed in two ticks running
    // needs two lines. With no sample before it, the first tick gets a line in any case.
    if (before && s.holds_as(*before) && s.typed.empty())
        return "";
    return std::to_string(tick) + " " + std::to_string(s.mouse_x) + " " + std::to_string(s.mouse_y) + " " +
           std::to_string(s.buttons) + " " + list(s) + " " + typed(s) + " " + std::to_string(s.due) +
           (s.quit ? " q" : "") + "\n";
}

std::string recording_end(long ticks, uint32_t check)
{
    const std::string end = "end " + std::to_string(ticks) + "\n";
    char line[32];
    // The hash covers the end line too, so a changed tick count is noticed.
    std::snprintf(line, sizeof line, "check %08x\n", recording_check(end, check));
    return end + line;
}

std::string recording_text(const Recording &r)
{
    std::string text = recording_header(r);
    for (size_t i = 0; i < r.ticks.size(); i++)
        text += recording_line((long)i, r.ticks[i], i ? &r.ticks[i - 1] : nullptr);
    return text + recording_end((long)r.ticks.size(), recording_check(text));
}

bool recording_parse(const std::string &text, const std::string &program, Recording &out, std::string &error)
{
    out = Recording{};
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            error = "the recording ends in the middle of a line (cut short?)";
            return false;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (lines.empty() || lines[0] != MAGIC) {
        error = "not a recording this version of the program can play";
        return false;
    }
    if (lines.size() < 5 || lines[1].compare(0, 8, "program ") != 0 || lines[2].compare(0, 5, "seed ") != 0) {
        error = "the recording's header is damaged";
        return false;
    }
    if (lines[1].substr(8) != program) {
        error = "recorded by " + lines[1].substr(8) + ", not by " + program;
        return false;
    }
    // Five lines at least are certain here, so the last two can be taken as the end and the check.
    const std::string &last = lines.back();
    long check = 0;
    if (last.compare(0, 6, "check ") != 0 || !number(last.substr(6), 0, 0xffffffffL, check, 16) ||
        lines[lines.size() - 2].compare(0, 4, "end ") != 0) {
        error = "the recording has no end (cut short?)";
        return false;
    }
    // Leaves out the check line and its newline, the same bytes that recording_end hashed.
    if ((uint32_t)check != recording_check(text.substr(0, text.size() - last.size() - 1))) {
        error = "the recording is damaged (its check does not match)";
        return false;
    }
    long seed = 0, ticks = 0;
    if (!number(lines[2].substr(5), 0, 0xffffffffL, seed) ||
        !number(lines[lines.size() - 2].substr(4), 0, MOST_TICKS, ticks)) {
        error = "the recording's header is damaged";
        return false;
    }
    out.program = program;
    out.seed = (uint32_t)seed;
    out.ticks.reserve(ticks);
    InputSample held;
    // Sample lines lie between the three header lines and the two closing ones.
    for (size_t i = 3; i + 2 < lines.size(); i++) {
        long tick = 0;
        InputSample s;
        // Ticks must rise: one below the number already filled is a duplicate or out of order.
        if (!sample_line(words(lines[i]), tick, s) || tick < (long)out.ticks.size() || tick >= ticks) {
            error = "the recording is damaged at line " + std::to_string(i + 1);
            out = Recording{};
            return false;
        }
        // Repeated ticks hold keys and buttons but type nothing. With lines for ticks 0 and 57,
        // the resize fills 1 to 56 from tick 0 before 57 is added.
        held.typed.clear();
        out.ticks.resize(tick, held);
        out.ticks.push_back(s);
        held = s;
    }
    held.typed.clear();
    out.ticks.resize(ticks, held);
    return true;
}

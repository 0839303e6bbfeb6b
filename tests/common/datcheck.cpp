/*
 * Runs the dat tool's listing through a shell and turns its object lines into type, name and
 * description, in the order printed. A tool that cannot start or exits with an error gives an
 * empty list.
 */
#include "datcheck.h"

#include <cstdio>

std::vector<DatObject> dat_list(const std::string &path, const std::string &password)
{
    std::string cmd = "dat ";
    if (!password.empty())
        cmd += "-007 '" + password + "' ";
    cmd += "-l '" + path + "' 2>/dev/null";
    std::vector<DatObject> out;
    FILE *p = popen(cmd.c_str(), "r");
    if (!p)
        return out;
    char line[512];
    // Object lines look like "- BMP  - NAME      - bitmap (64x64, 8 bit)".
    while (std::fgets(line, sizeof line, p)) {
        std::string s(line);
        if (s.compare(0, 2, "- ") != 0)
            continue;
        // For the sample line above, a is 6 and b is 18, which cuts out "BMP ", the padded name
        // and the description; trim then drops the padding.
        size_t a = s.find(" - ", 2), b = a == std::string::npos ? a : s.find(" - ", a + 3);
        if (b == std::string::npos)
            continue;
        auto trim = [](std::string t) {
            size_t e = t.find_last_not_of(" \r\n");
            return e == std::string::npos ? std::string() : t.substr(0, e + 1);
        };
        out.push_back({trim(s.substr(2, a - 2)), trim(s.substr(a + 3, b - a - 3)),
                       trim(s.substr(b + 3))});
    }
    if (pclose(p) != 0)
        out.clear();
    return out;
}

std::string dat_types(const std::vector<DatObject> &objects)
{
    std::string s;
    for (const DatObject &o : objects)
        s += (s.empty() ? "" : " ") + o.type;
    return s;
}

std::string game_dir()
{
    return GAME_DIR;
}

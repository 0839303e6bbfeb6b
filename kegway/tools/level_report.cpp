// Replays levels with their solutions and prints, per level, how the
// solution plays: ticks to win, barrels sent and needed, score and moves.
//
//   kegway_level_report FOLDER...        every LEVELnn.KWL with its LEVELnn.SOL
//   kegway_level_report LEVEL SOLUTION   one pair
#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "kegway/level.h"
#include "kegway/replay.h"
#include "shell/textfile.h"

namespace {

bool is_folder(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The level files of a folder, by name.
std::vector<std::string> levels_in(const std::string &folder)
{
    std::vector<std::string> names;
    if (DIR *d = opendir(folder.c_str())) {
        while (dirent *e = readdir(d)) {
            const std::string n = e->d_name;
            if (n.size() > 4 && n.compare(n.size() - 4, 4, ".KWL") == 0)
                names.push_back(folder + "/" + n);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string solution_of(const std::string &level_path)
{
    return level_path.substr(0, level_path.size() - 4) + ".SOL";
}

const char *outcome_name(int outcome)
{
    switch (outcome) {
    case 1: return "won";
    case 2: return "LOST";
    case 3: return "ESC";
    default: return "UNDECIDED";
    }
}

// One row; false when the pair cannot be read or the solution does not win.
bool report(const std::string &level_path, const std::string &script_path)
{
    std::string level_text, script_text, error;
    const std::string shown = level_path.substr(level_path.find_last_of('/') + 1);
    if (!read_file_bounded(level_path, LEVEL_FILE_MAX, level_text)) {
        std::printf("%-14s cannot be read\n", shown.c_str());
        return false;
    }
    if (!read_file_bounded(script_path, 1 << 20, script_text)) {
        std::printf("%-14s no solution (%s)\n", shown.c_str(), script_path.c_str());
        return false;
    }
    Level level;
    if (level_parse(level_text.data(), static_cast<long>(level_text.size()), LEVEL_GAME, level) != LEVEL_OK) {
        std::printf("%-14s not a level file\n", shown.c_str());
        return false;
    }
    ReplayScript script;
    if (replay_parse(script_text, script, &error) != 0) {
        std::printf("%-14s solution: %s\n", shown.c_str(), error.c_str());
        return false;
    }
    const ReplayResult r = replay_run(level, script, 0, REPLAY_TICK_LIMIT);
    std::printf("%-14s %-24.24s %-9s %7ld %6.1f %5ld %6ld %7d %5d\n", shown.c_str(), level.level_name.c_str(),
                outcome_name(r.outcome), r.ticks, r.ticks / 60.0, r.barrels_sent, r.barrels_needed, r.score,
                r.moves);
    return r.outcome == 1;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER... | LEVEL SOLUTION\n", argv[0]);
        return 2;
    }
    std::vector<std::pair<std::string, std::string>> pairs;
    if (argc == 3 && !is_folder(argv[1])) {
        pairs.emplace_back(argv[1], argv[2]);
    } else {
        for (int i = 1; i < argc; ++i)
            for (const std::string &l : levels_in(argv[i]))
                pairs.emplace_back(l, solution_of(l));
    }
    std::printf("%-14s %-24s %-9s %7s %6s %5s %6s %7s %5s\n", "file", "name", "outcome", "ticks", "secs", "sent",
                "needed", "score", "moves");
    int failed = 0;
    for (const auto &p : pairs)
        if (!report(p.first, p.second))
            ++failed;
    if (failed)
        std::printf("%d of %zu levels not won by their solutions\n", failed, pairs.size());
    return failed ? 1 : 0;
}

#include "shell/system.h"


#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

void enter_program_dir()
{
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0)
        return;
    exe[n] = 0;
    std::string dir(exe);
    std::string::size_type slash = dir.rfind('/');
    if (slash == std::string::npos)
        return;
    dir.resize(slash == 0 ? 1 : slash);
    if (chdir(dir.c_str()) != 0)
        std::perror(dir.c_str());
}

std::string native_path(const std::string &path)
{
    std::string out(path);
    for (char &c : out)
        if (c == '\\')
            c = '/';
    return out;
}

int write_file_atomic(const std::string &path, const void *data, long size)
{
    std::string tmp = path + ".new";
    FILE *f = std::fopen(tmp.c_str(), "wb");
    if (!f)
        return -1;
    bool ok = std::fwrite(data, 1, size, f) == (size_t)size;
    ok = (std::fflush(f) == 0) && ok;
    ok = (fsync(fileno(f)) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        const int reason = errno;  // for the report, past the clean-up
        std::remove(tmp.c_str());
        errno = reason;
        return -1;
    }
    return 0;
}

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

static std::string temporary(const std::string &path)
{
    return path + ".new";
}

FILE *atomic_open(const std::string &path)
{
    return std::fopen(temporary(path).c_str(), "wb");
}

int atomic_close(FILE *f, const std::string &path)
{
    // A write that failed earlier (a full disk) is tried again by the flush,
    // which says why it fails; one that left only the stream's error flag
    // behind is an I/O error.
    bool ok = std::fflush(f) == 0;
    int reason = ok ? 0 : errno;
    if (ok && std::ferror(f)) {
        ok = false;
        reason = EIO;
    }
    if (ok && fsync(fileno(f)) != 0) {
        ok = false;
        reason = errno;
    }
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        reason = errno;
    }
    const std::string tmp = temporary(path);
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        reason = errno;
    }
    if (!ok) {
        std::remove(tmp.c_str());
        errno = reason;
        return -1;
    }
    return 0;
}

int write_file_atomic(const std::string &path, const void *data, long size)
{
    FILE *f = atomic_open(path);
    if (!f)
        return -1;
    if (std::fwrite(data, 1, size, f) != (size_t)size) {
        const int reason = errno;  // the write's own, past the clean-up
        atomic_close(f, path);
        errno = reason;
        return -1;
    }
    return atomic_close(f, path);
}

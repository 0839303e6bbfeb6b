// A fresh folder under /tmp for one test, removed with all it holds when the
// helper goes; entered, it is the current folder until then.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

struct TempFolder {
    std::string path;
    std::filesystem::path previous;  // the folder to go back to, once entered

    explicit TempFolder(const std::string &name = "test")
    {
        std::string tmpl = "/tmp/" + name + "-XXXXXX";
        if (!mkdtemp(tmpl.data()))
            std::abort();  // no test can go on without it
        path = tmpl;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        if (!previous.empty())
            std::filesystem::current_path(previous, ignored);
        std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    // The path of `name` inside the folder.
    std::string file(const std::string &name) const { return path + "/" + name; }
    // Makes the folder the current one until the helper goes.
    void enter()
    {
        previous = std::filesystem::current_path();
        std::filesystem::current_path(path);
    }
};

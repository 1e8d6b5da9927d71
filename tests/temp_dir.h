// SPDX-License-Identifier: MIT
// A fresh directory under /tmp for one test, removed with everything in it afterwards.
#pragma once

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

class TempDir {
public:
    TempDir() {
        // mkdtemp overwrites the X's in place, so the array must be writable. It returns null on
        // failure, which leaves the path empty.
        char pattern[] = "/tmp/vumo-test-XXXXXX";
        const char* made = mkdtemp(pattern);
        _path = made ? made : "";
    }
    ~TempDir() {
        const std::string command = "rm -rf '" + _path + "'";
        // An empty path means no directory was made, so nothing is removed.
        if (!_path.empty()) (void)std::system(command.c_str());
    }
    // A copy would remove the same directory a second time.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return _path; }
    std::string file(const std::string& name) const { return _path + "/" + name; }

    void write(const std::string& name, const std::string& bytes) const {
        // The temporary stream closes with this statement, so a program started next sees the
        // whole file.
        std::ofstream(file(name), std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string _path;
};

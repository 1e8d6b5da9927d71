// SPDX-License-Identifier: MIT
// The game's own small files (its settings, the best games) read strictly: sections and "key=value"
// lines, a key found only by its exact name in its own section, and a line that is bad in any way (a
// NUL byte in it, neither a section, a key nor a comment, a key before any section) lost alone, the
// lines around it kept. url.ini stays with KIniReader, as the engine has always read it. The bytes
// come through KSaveFile, so that the player's files are read by its rules; the engine's face of
// platform::KeyFile.
#pragma once

#include <cstddef>
#include <memory>

class KSaveFile;
namespace platform {
class KeyFile;
}

class KKeyFile {
public:
    KKeyFile();
    ~KKeyFile();
    KKeyFile(const KKeyFile&) = delete;
    KKeyFile& operator=(const KKeyFile&) = delete;

    // Reads the file at `path` (KSaveFile::load), dropping what was read before; false when it is
    // missing or holds no good line.
    bool load(const char* path);
    // Reads what the file of a save under way holds now, under the save's lock, the same way.
    bool load(const KSaveFile& save);
    // The value of `key` in `section` as written, into `buffer` of `size` bytes. False, with the
    // buffer empty, when the key is missing or its value does not fit whole: a value cut short would
    // be another value.
    bool getString(const char* section, const char* key, char* buffer, std::size_t size) const;

private:
    bool parse(std::size_t read);

    std::unique_ptr<platform::KeyFile> _keys;
};

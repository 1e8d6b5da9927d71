// SPDX-License-Identifier: MIT
#include "srcs/KKeyFile.h"

#include "platform/key_file.h"
#include "srcs/KSaveFile.h"

namespace {
// Far past any file of the game's: more is not read.
constexpr std::size_t kLargestFile = 64 * 1024;
// One byte more, to tell a file that runs on past the limit.
char bytes[kLargestFile + 1];

bool isLineEnd(char c) {
    return c == '\n' || c == '\r';
}
} // namespace

KKeyFile::KKeyFile() : _keys(new platform::KeyFile) {}

KKeyFile::~KKeyFile() = default;

bool KKeyFile::load(const char* path) {
    return parse(KSaveFile::load(path, bytes, sizeof bytes));
}

bool KKeyFile::load(const KSaveFile& save) {
    return parse(save.read(bytes, sizeof bytes));
}

bool KKeyFile::parse(std::size_t read) {
    std::size_t size = read;
    // A file that runs on past the limit keeps its whole lines; the one the limit cuts is not read.
    if (size > kLargestFile) {
        size = kLargestFile;
        while (size > 0 && !isLineEnd(bytes[size - 1])) --size;
    }
    return _keys->parse(bytes, size);
}

bool KKeyFile::getString(const char* section, const char* key, char* buffer, std::size_t size) const {
    return _keys->value(section, key, buffer, size);
}

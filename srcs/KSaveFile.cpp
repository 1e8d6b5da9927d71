// SPDX-License-Identifier: MIT
#include "srcs/KSaveFile.h"

#include "platform/files.h"

#include <new>

// Passes each operation to the platform's file functions; load and remove work on a path alone,
// while a save runs lock, read, then replace on one object.
bool KSaveFile::remove(const char* path) {
    return platform::removePlayersFile(path);
}

std::size_t KSaveFile::load(const char* path, void* bytes, std::size_t size) {
    platform::removeStaleReplacements(path);
    std::FILE* file = platform::openPlayersFile(path);
    if (!file) return 0;
    const std::size_t read = std::fread(bytes, 1, size, file);
    std::fclose(file);
    return read;
}

KSaveFile::KSaveFile() = default;
KSaveFile::~KSaveFile() = default;

bool KSaveFile::lock(const char* path) {
    // Made once and kept for later saves; when memory runs out the pointer stays null, and lock,
    // read and replace report failure.
    if (!_file) _file.reset(new (std::nothrow) platform::LockedFile);
    return _file && _file->lock(path);
}

std::size_t KSaveFile::read(void* bytes, std::size_t size) const {
    return _file ? _file->read(bytes, size) : 0;
}

bool KSaveFile::replace(const void* bytes, std::size_t size) {
    return _file && _file->replace(bytes, size);
}

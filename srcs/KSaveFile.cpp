#include "srcs/KSaveFile.h"

std::size_t KSaveFile::load(const char* path, void* bytes, std::size_t size) {
    platform::removeStaleReplacements(path);
    std::FILE* file = platform::openRegularFile(path);
    if (!file) return 0;
    const std::size_t read = std::fread(bytes, 1, size, file);
    std::fclose(file);
    return read;
}

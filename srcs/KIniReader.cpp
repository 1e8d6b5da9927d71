// SPDX-License-Identifier: MIT
#include "srcs/KIniReader.h"

#include "platform/files.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <new>

// Keeps one settings text on the heap, closed by a NUL so that the string functions can scan it.
// setIni fills memIni, getString only reads it, and release frees it for both a reload and the
// destructor. Until a load succeeds memIni is null and lookups return false.
KIniReader::KIniReader() : memIni(nullptr) {}

KIniReader::~KIniReader() {
    release();
}

void KIniReader::release() {
    delete[] memIni;
    // Null marks "nothing loaded", so a load that fails after this point leaves no dangling
    // pointer for getString or the destructor.
    memIni = nullptr;
}

bool KIniReader::setIni(const char* iniFile) {
    FILE* file = platform::openRegularFile(iniFile);
    if (!file) return false;
    release();

    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) length = std::ftell(file);
    // A failed seek leaves length at -1, so this one test also catches it.
    if (length <= 0 || length >= INT_MAX || std::fseek(file, 0, SEEK_SET) != 0) {
        std::fclose(file);
        return false;
    }
    char* text = new (std::nothrow) char[length + 1];
    if (!text) {
        std::fclose(file);
        return false;
    }
    // A file that shrinks while it is read keeps only what was there.
    const std::size_t got = std::fread(text, 1, static_cast<std::size_t>(length), file);
    std::fclose(file);
    text[got] = '\0';
    memIni = text;
    return true;
}

bool KIniReader::getString(const char* section, const char* variable, char* buffer, long bufferlen) {
    // Here the buffer stays untouched; later failures leave it zeroed.
    if (bufferlen <= 1) return false;
    std::memset(buffer, 0, static_cast<std::size_t>(bufferlen));
    if (!memIni) return false;

    char pattern[256];
    std::snprintf(pattern, sizeof pattern, "[%s]", section);
    const char* header = std::strstr(memIni, pattern);
    if (!header) return false;

    std::snprintf(pattern, sizeof pattern, "%s=", variable);
    const char* key = std::strstr(header, pattern);
    if (!key) return false;

    // A line feed ends a value too, so a file saved with Unix line ends reads right.
    const char* value = key + std::strlen(pattern);
    std::size_t length = std::strcspn(value, "\r\n");
    // With bufferlen 8, a value of 10 characters is cut to 7 and the NUL goes to index 7.
    if (length > static_cast<std::size_t>(bufferlen - 1)) length = static_cast<std::size_t>(bufferlen - 1);
    std::memcpy(buffer, value, length);
    buffer[length] = '\0';
    return true;
}

// SPDX-License-Identifier: MIT
// Any file content, then look-ups of the game's keys and of keys taken from the input itself.
#include "srcs/KIniReader.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/vumo-fuzz-ini-" + std::to_string(getpid()) + ".ini";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    KIniReader reader;
    if (!reader.setIni(path.c_str())) return 0;
    char buffer[260];
    reader.getString("DATA", "urldriver", buffer, sizeof buffer);
    reader.getString("DATA", "urlsite", buffer, sizeof buffer);
    char tiny[2];
    reader.getString("DATA", "urlsite", tiny, sizeof tiny);
    // A section and key made of the input's own first bytes reach the matches past the header.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string section = text.substr(0, text.size() / 3), key = text.substr(text.size() / 3, 8);
    reader.getString(section.c_str(), key.c_str(), buffer, sizeof buffer);
    return 0;
}

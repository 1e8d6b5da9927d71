// SPDX-License-Identifier: MIT
// Settings from a small text file of "[section]" headers and "key=value" lines, found by plain
// substring search over the whole text loaded once.
#pragma once

class KIniReader {
public:
    KIniReader();
    ~KIniReader();
    KIniReader(const KIniReader&) = delete;
    KIniReader& operator=(const KIniReader&) = delete;

    // Loads the whole file; one that cannot be opened, or is not a regular file, keeps what was loaded
    // before.
    // kept: an empty file, unlike a missing one, drops what was loaded before; the reader lets the text
    // go once the file is open.
    bool setIni(const char* iniFile);
    // Clears `buffer`, then copies the value of the first "variable=" after "[section]" into it.
    // kept: the key is searched from the header to the end of the text, not within its section; the
    // format's files are written for that search.
    bool getString(const char* section, const char* variable, char* buffer, long bufferlen);

private:
    void release();

    char* memIni;
};

// SPDX-License-Identifier: MIT
#include "srcs/KIniReader.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Checks how KIniReader finds a value in text loaded from a file, and what it leaves in the
// caller's buffer. Tests write their files to a TempDir, load them with setIni, then compare the
// flag and the buffer that getString gives back. One test runs a table of Lookup rows; the others
// cover a one-byte buffer, failed loads and a second load on the same reader.
struct Lookup {
    const char* name;
    std::string text;
    const char* section;
    const char* key;
    long bufferlen;
    bool found;
    std::string value;
};

TEST(IniReader, LooksUpValuesBySubstringSearch) {
    // Longer than the 260-byte length passed below: 259 characters fit beside the terminating
    // null, so the last 41 of the 300 are cut and the lookup still succeeds.
    const std::string longValue(300, 'v');
    const Lookup cases[] = {
        {"plain value", "[DATA]\r\nurlsite=abc\r\n", "DATA", "urlsite", 260, true, "abc"},
        {"value at the end of the text", "[DATA]\r\nurlsite=abc", "DATA", "urlsite", 260, true, "abc"},
        {"empty value", "[DATA]\r\nurlsite=\r\nx=1\r\n", "DATA", "urlsite", 260, true, ""},
        {"value cut to the buffer", "[DATA]\r\nurlsite=" + longValue + "\r\n", "DATA", "urlsite", 260, true,
         longValue.substr(0, 259)},
        {"line feeds only", "[DATA]\nurldriver=http://d\nurlsite=http://s\n", "DATA", "urlsite", 260, true,
         "http://s"},
        {"blanks after = belong to the value", "[DATA]\r\nk= a b \r\n", "DATA", "k", 260, true, " a b "},
        {"section is case-sensitive", "[data]\r\nurlsite=abc\r\n", "DATA", "urlsite", 260, false, ""},
        {"blank before = does not match", "[DATA]\r\nurlsite = abc\r\n", "DATA", "urlsite", 260, false, ""},
        {"missing section", "[OTHER]\r\nurlsite=abc\r\n", "DATA", "urlsite", 260, false, ""},
        {"key only before the header", "urlsite=abc\r\n[DATA]\r\n", "DATA", "urlsite", 260, false, ""},
        {"key in a later section matches", "[DATA]\r\n[MORE]\r\nurlsite=late\r\n", "DATA", "urlsite", 260,
         true, "late"},
        {"longer key ending alike matches first", "[DATA]\r\nmyurlsite=x\r\nurlsite=y\r\n", "DATA", "urlsite",
         260, true, "x"},
    };
    TempDir dir;
    for (const Lookup& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("url.ini", c.text);
        KIniReader reader;
        ASSERT_TRUE(reader.setIni(dir.file("url.ini").c_str()));
        char buffer[400];
        // Filled with a non-null byte, so that the comparison below holds only if getString ends
        // the string itself, including the empty one expected when nothing is found.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(reader.getString(c.section, c.key, buffer, c.bufferlen), c.found);
        EXPECT_EQ(std::string(buffer), c.value);
    }
}

// A length of 1 makes the call fail and leave the buffer as it was, unlike a failed lookup with
// more room, which leaves an empty string.
TEST(IniReader, ABufferOfOneByteIsLeftUntouched) {
    TempDir dir;
    dir.write("url.ini", "[DATA]\r\nurlsite=abc\r\n");
    KIniReader reader;
    ASSERT_TRUE(reader.setIni(dir.file("url.ini").c_str()));
    char buffer[2] = {'q', 'q'};
    EXPECT_FALSE(reader.getString("DATA", "urlsite", buffer, 1));
    EXPECT_EQ(buffer[0], 'q');
}

TEST(IniReader, NothingLoadedFindsNothingAndEmptiesTheBuffer) {
    TempDir dir;
    dir.write("empty.ini", "");
    KIniReader reader;
    EXPECT_FALSE(reader.setIni(dir.file("missing.ini").c_str()));
    EXPECT_FALSE(reader.setIni(dir.file("empty.ini").c_str()));
    char buffer[8] = "garbage";
    EXPECT_FALSE(reader.getString("DATA", "urlsite", buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "");
}

TEST(IniReader, AMissingSecondFileKeepsTheFirstText) {
    TempDir dir;
    dir.write("url.ini", "[DATA]\r\nurlsite=abc\r\n");
    KIniReader reader;
    ASSERT_TRUE(reader.setIni(dir.file("url.ini").c_str()));
    EXPECT_FALSE(reader.setIni(dir.file("missing.ini").c_str()));
    char buffer[16];
    EXPECT_TRUE(reader.getString("DATA", "urlsite", buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "abc");
}

// An empty file replaces the text already held, while a missing one does not. setIni returns false
// for both, so that result alone does not tell whether the old values remain.
TEST(IniReader, AnEmptySecondFileDropsTheFirstText) {
    TempDir dir;
    dir.write("url.ini", "[DATA]\r\nurlsite=abc\r\n");
    dir.write("empty.ini", "");
    KIniReader reader;
    ASSERT_TRUE(reader.setIni(dir.file("url.ini").c_str()));
    EXPECT_FALSE(reader.setIni(dir.file("empty.ini").c_str()));
    char buffer[16];
    EXPECT_FALSE(reader.getString("DATA", "urlsite", buffer, sizeof buffer));
}

} // namespace

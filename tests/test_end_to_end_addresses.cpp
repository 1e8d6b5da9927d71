// SPDX-License-Identifier: MIT
// The addresses of url.ini on their way to the desktop's opener, through the dialog's "Get More
// Games..." button: a web address goes out as it is; anything else never reaches the opener, which
// would take a leading dash for an option of its own and start whatever program another scheme names,
// and neither does an address too long for its buffer.
#include "end_to_end.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

class Addresses : public EndToEnd {};

// A web address of `length` characters.
std::string longAddress(std::size_t length) {
    const std::string start = "https://games.example/";
    return start + std::string(length - start.size(), 'a');
}

TEST_F(Addresses, OnlyWebAddressesFromTheSettingsReachTheOpener) {
    struct Case {
        const char* name;
        std::string address;
        bool opened;
    };
    const Case cases[] = {
        {"https", "https://games.example/more", true},
        {"http, the scheme in capitals", "HTTP://games.example/", true},
        {"an option of the opener", "--help", false},
        {"a file", "file:///etc/passwd", false},
        {"another scheme", "ssh://games.example/", false},
        {"nothing", "", false},
        {"a scheme that only begins with http", "httpx://games.example/", false},
        {"259 characters, as many as url.ini's addresses hold", longAddress(259), true},
        {"260 characters, which cut short would be another address", longAddress(260), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unlink(dir.file("url.ini").c_str());
        dir.write("url.ini", "[DATA]\r\nurldriver=\r\nurlsite=" + c.address + "\r\n");
        unlink(dir.file("opened").c_str());
        start();
        EXPECT_TRUE(answerDialog("press:Get More Games...", "press:Quit"));
        expectCleanEnd();
        // The opener was started before the press that ended the program, and runs on by itself; one
        // that should write is waited for, one that should not is given a moment.
        usleep(200000);
        for (int i = 0; i < 100 && c.opened && dir.read("opened").empty(); ++i) usleep(100000);
        EXPECT_EQ(dir.read("opened"), c.opened ? c.address + "\n" : "");
    }
}

} // namespace

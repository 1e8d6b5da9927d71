// The addresses of url.ini on their way to the desktop's opener, through the dialog's "Get More
// Games..." button: a web address goes out as it is; anything else never reaches the opener, which
// would take a leading dash for an option of its own and start whatever program another scheme names.
#include "end_to_end.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

class Addresses : public EndToEnd {};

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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unlink(dir.file("url.ini").c_str());
        dir.write("url.ini", "[DATA]\r\nurldriver=\r\nurlsite=" + c.address + "\r\n");
        unlink(dir.file("opened").c_str());
        start();
        EXPECT_TRUE(answerDialog("press:Get More Games...", "press:Quit"));
        expectCleanEnd();
        // The opener was started before the press that ended the program; a moment lets it write.
        usleep(200000);
        EXPECT_EQ(dir.read("opened"), c.opened ? c.address + "\n" : "");
    }
}

} // namespace

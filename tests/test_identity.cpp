// SPDX-License-Identifier: MIT
// The project's identity as a fork sets it at configure time: dist/identity.cmake, configured in a
// project of its own, takes every value that the desktop file, the AppStream file, the manual page,
// the packages' fields and the game's strings can carry as they are, and refuses, naming the variable,
// any value that would break one of them.
#include "run_command.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const char* name;
    std::string variable;
    std::string value;
    bool taken;
};

// The address is well formed and 251 characters long, so its length is the only ground for
// refusing it. It must stay above the table, which copies it while globals are initialised in
// order.
const std::string kLong = "https://vumo.example/" + std::string(230, 'a');

// Each case sets one variable and leaves the others at their defaults, so a refusal can only be
// due to that value. Most refused values sit one small change away from a taken one, such as the
// home page without its last slash.
const Case cases[] = {
    {"a fork's application id", "VUMO_APP_ID", "org.example.Vumo_Fork-2", true},
    {"an id of one name", "VUMO_APP_ID", "vumo", false},
    {"an id with a space", "VUMO_APP_ID", "org.example.my game", false},
    {"an id whose name starts with a digit", "VUMO_APP_ID", "org.2example.vumo", false},
    {"an id with an empty name", "VUMO_APP_ID", "org..vumo", false},
    {"a home page on http", "VUMO_HOME_PAGE", "http://games.example.org/vumo/", true},
    {"a home page without its closing /", "VUMO_HOME_PAGE", "https://games.example.org/vumo", false},
    {"a home page on ftp", "VUMO_HOME_PAGE", "ftp://games.example.org/", false},
    {"a home page with an &, which XML would need escaped", "VUMO_HOME_PAGE", "https://a.example/?a&b/",
     false},
    {"a home page with a quote", "VUMO_HOME_PAGE", "https://a.example/\"/", false},
    {"a home page with a ;", "VUMO_HOME_PAGE", "https://a.example/a;b/", false},
    {"a maintainer with an apostrophe inside", "VUMO_MAINTAINER_NAME", "Jane O'Doe", true},
    {"a maintainer starting with a roff request's dot", "VUMO_MAINTAINER_NAME", ".Jane", false},
    {"a maintainer starting with an apostrophe", "VUMO_MAINTAINER_NAME", "'Jane", false},
    {"a maintainer with a comma, which parts Debian's maintainers", "VUMO_MAINTAINER_NAME", "Doe, Jane",
     false},
    {"a maintainer with an address of its own", "VUMO_MAINTAINER_NAME", "Jane <jane@example.org>", false},
    {"a maintainer with a double quote", "VUMO_MAINTAINER_NAME", "Jane \"JD\" Doe", false},
    {"an empty maintainer", "VUMO_MAINTAINER_NAME", "", false},
    {"an address", "VUMO_MAINTAINER_EMAIL", "jane.doe+vumo@mail.example.org", true},
    {"an address without @", "VUMO_MAINTAINER_EMAIL", "jane.example.org", false},
    {"an address with a space", "VUMO_MAINTAINER_EMAIL", "jane doe@example.org", false},
    {"more games with a query", "VUMO_MORE_GAMES", "https://games.example.org/more?from=vumo&page=2", true},
    {"more games with a space", "VUMO_MORE_GAMES", "https://games.example.org/more games", false},
    {"more games that is no web address", "VUMO_MORE_GAMES", "file:///etc/passwd", false},
    {"more games that fills the game's buffer", "VUMO_MORE_GAMES", kLong, false},
};

TEST(Identity, AForksValuesAreTakenAndOnesThatWouldBreakAFileAreRefused) {
    TempDir project;
    // The project declares no languages, so CMake skips looking for compilers and each configure
    // run stays short.
    project.write("CMakeLists.txt",
                  "cmake_minimum_required(VERSION 3.21)\nproject(identity NONE)\ninclude(\"" +
                      std::string(IDENTITY_SCRIPT) + "\")\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // CMake keeps -D values in the build directory's cache. Without a fresh directory, a value
        // refused in one case would still be set in the next, which sets another variable, and
        // would make it fail too.
        run("rm -rf '" + project.file("build") + "'");
        std::string value;
        // The value is passed to the shell in single quotes, which keep spaces, &, ; and double
        // quotes as they are. An apostrophe has to close the quotes, be escaped and open them
        // again: O'Doe becomes O'\''Doe.
        for (char ch : c.value) value += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
        const Ran configured = run("cmake -S '" + project.path() + "' -B '" + project.file("build") +
                                   "' '-D" + c.variable + "=" + value + "'");
        // The exit status alone says whether the value was taken; CMake's output is shown when
        // that is not as expected.
        EXPECT_EQ(configured.status == 0, c.taken) << configured.output;
        if (!c.taken) {
            // Requires the message to name the variable, so that a configure run that failed for
            // some other reason does not pass as a refusal.
            EXPECT_NE(configured.output.find(c.variable + " is"), std::string::npos) << configured.output;
        }
    }
}

} // namespace

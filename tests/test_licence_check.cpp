// SPDX-License-Identifier: MIT
// tools/check_licence.sh on a repository of its own: which files it finds lacking the licence's line,
// and what its --add mode writes, in each file's comment syntax and below a shebang, so that a script
// still starts and the check then passes.
#include "run_command.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

namespace {

// Each test gets a fresh git repository holding a copy of the script and the files of one table,
// all tracked, and runs the script there by its path. The first test uses a row twice: a non-empty
// `added` says that the plain check must name the file, and is also the exact text that --add must
// leave. It then runs both modes again to show that nothing remains to be done. The second test
// makes the tracked files pass first, so that an untracked one alone could fail the check.
const std::string kTag = "SPDX-License-Identifier: MIT";

struct Case {
    const char* name;
    std::string file;
    std::string text;
    std::string added; // the file after --add; empty when the check takes it as it is
};

// Defined below kTag because objects of one file are initialised in order, and these strings are
// built from it. The rows fix where the line counts: among the first two lines, or the first two
// after a shebang. On a third line it is not seen, so b.cpp ends up with it twice.
const Case cases[] = {
    {"C++ with the line first", "a.cpp", "// " + kTag + "\n// What a.cpp is.\n", ""},
    {"a header with the line second", "a.h", "// What a.h is.\n// " + kTag + "\n#pragma once\n", ""},
    {"C++ with the line third", "b.cpp", "// One.\n// Two.\n// " + kTag + "\n",
     "// " + kTag + "\n// One.\n// Two.\n// " + kTag + "\n"},
    {"a header without it", "game/b.h", "#pragma once\n", "// " + kTag + "\n#pragma once\n"},
    {"an empty header", "c.h", "", "// " + kTag + "\n"},
    {"a script with it after its shebang", "a.sh", "#!/bin/sh\n# " + kTag + "\necho a\n", ""},
    {"a script with it second after its shebang", "b.sh", "#!/bin/sh\n# What b is.\n# " + kTag + "\n", ""},
    {"a script with it third after its shebang", "c.sh", "#!/bin/sh\n# One.\n# Two.\n# " + kTag + "\n",
     "#!/bin/sh\n# " + kTag + "\n# One.\n# Two.\n# " + kTag + "\n"},
    {"a script without it", "tools/d.sh", "#!/usr/bin/env bash\necho d\n",
     "#!/usr/bin/env bash\n# " + kTag + "\necho d\n"},
    {"a script without a shebang", "e.sh", "echo e\n", "# " + kTag + "\necho e\n"},
    {"Python with a docstring", "a.py", "#!/usr/bin/python3\n\"\"\"What a is.\"\"\"\n",
     "#!/usr/bin/python3\n# " + kTag + "\n\"\"\"What a is.\"\"\"\n"},
    {"Python whose coding line must stay second", "b.py",
     "#!/usr/bin/python3\n# -*- coding: utf-8 -*-\npass\n",
     "#!/usr/bin/python3\n# -*- coding: utf-8 -*-\n# " + kTag + "\npass\n"},
    {"the top CMakeLists.txt", "CMakeLists.txt", "project(x)\n", "# " + kTag + "\nproject(x)\n"},
    {"a directory's CMakeLists.txt", "game/CMakeLists.txt", "add_library(x)\n",
     "# " + kTag + "\nadd_library(x)\n"},
    {"a CMake script", "dist/a.cmake", "# What a is.\nset(a 1)\n",
     "# " + kTag + "\n# What a is.\nset(a 1)\n"},
    {"another licence", "f.cpp", "// SPDX-License-Identifier: MIT-0\n",
     "// " + kTag + "\n// SPDX-License-Identifier: MIT-0\n"},
    {"the line in a block comment", "g.cpp", "/* " + kTag + " */\n", ""},
    {"a template, no source", "dist/a.desktop.in", "[Desktop Entry]\n", ""},
    {"a text file", "notes.txt", "notes\n", ""},
};

class LicenceCheck : public ::testing::Test {
protected:
    void SetUp() override {
        // The directories come before the files written into them, and a failure here keeps the
        // test's body from running.
        ASSERT_EQ(run("cd '" + repo.path() +
                      "' && git init -q && mkdir -p tools game dist && cp '" CHECK_SCRIPT
                      "' tools/check_licence.sh")
                      .status,
                  0);
        for (const Case& c : cases) repo.write(c.file, c.text);
        ASSERT_EQ(chmod(repo.file("tools/d.sh").c_str(), 0755), 0);
        ASSERT_EQ(run("cd '" + repo.path() + "' && git add -A").status, 0);
    }
    Ran check(const std::string& mode = "") {
        // The mode stands outside the quotes, so an empty one passes no argument at all.
        return run("'" + repo.file("tools/check_licence.sh") + "' " + mode);
    }

    TempDir repo;
};

TEST_F(LicenceCheck, NamesEveryFileLackingTheLineAndAddWritesItWhereItBelongs) {
    const Ran found = check();
    EXPECT_EQ(found.status, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The newlines on both sides make the name match a whole line, so "b.h" could not be found
        // inside "game/b.h". Files that are in order must be absent, just as the others must be
        // present.
        EXPECT_EQ(found.output.find("\n" + c.file + "\n") != std::string::npos, !c.added.empty())
            << found.output;
    }

    const Ran added = check("--add");
    ASSERT_EQ(added.status, 0) << added.output;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(repo.read(c.file), c.added.empty() ? c.text : c.added);
    }
    const Ran again = check();
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_EQ(check("--add").output, "") << "a second --add changes nothing";

    struct stat mode;
    ASSERT_EQ(stat(repo.file("tools/d.sh").c_str(), &mode), 0);
    // The mask drops the file type, which st_mode holds beside the permissions.
    EXPECT_EQ(mode.st_mode & 0777, 0755u);
    EXPECT_EQ(run("'" + repo.file("tools/d.sh") + "'").output, "d\n") << "the script still starts";
}

TEST_F(LicenceCheck, LeavesAFileGitDoesNotTrack) {
    // Without this the table's files would make the check below fail by themselves.
    ASSERT_EQ(check("--add").status, 0);
    repo.write("untracked.cpp", "int x;\n");
    EXPECT_EQ(check().status, 0);
}

} // namespace

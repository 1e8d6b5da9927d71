// SPDX-License-Identifier: MIT
// Every reader of the engine given something other than a regular file: a FIFO nobody writes to, a
// directory, a FIFO swapped in for the file just as it is opened, a file far larger than any the game
// ships. Each answers at once, as for a missing file; opened the ordinary way, a FIFO waits for a
// writer for ever, a directory's end position claims 2^63 bytes and a file of 2 GB is read into memory
// whole.
#include "tests/ogg_encoder.h"
#include "tests/picture_files.h"
#include "tests/sound_support.h"
#include "tests/temp_dir.h"
#include "tests/tiny_mod.h"

#include "platform/files.h"
#include "platform/picture.h"
#include "sound/KSound.h"
#include "srcs/KIniReader.h"
#include "srcs/KKeyFile.h"
#include "srcs/KPictureFile.h"
#include "srcs/KSaveFile.h"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstdarg>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace sound_support;

namespace {

// The file that the next open of its name finds swapped for a FIFO holding these bytes, with no writer
// left: the test's own open (below) swaps it between the reader's look at the name and its open.
char gSwappedForFifo[PATH_MAX];
std::string gFifoBytes;

struct Reader {
    const char* name;
    const char* file;
    std::string bytes; // a file it loads, which shows the reader itself works
    std::function<bool(const char* path)> reads;
};

struct Kind {
    const char* name;
    std::function<void(const std::string& path, const std::string& bytes)> make;
    bool loads;
};

// A reader stuck on a FIFO ends the suite, saying so, instead of hanging it.
void stuck(int) {
    const char said[] = "a reader is still waiting on its file\n";
    (void)!write(2, said, sizeof said - 1);
    _exit(1);
}

TEST(FilesRead, OnlyARegularFileIsRead) {
    std::signal(SIGALRM, stuck);
    alarm(60);
    KSound device;
    ASSERT_NE(KSound::directSoundPtr, nullptr);
    const std::string tune = encodeOgg(sine(4410, 440, 8000), 1, 44100);
    const Reader readers[] = {
        {"settings", "url.ini", "[DATA]\r\nurlsite=https://a.example/\r\n",
         [](const char* path) { return KIniReader().setIni(path); }},
        {"the game's own key file", "settings.ini", "[window]\nwidth=800\n",
         [](const char* path) { return KKeyFile().load(path); }},
        {"WAV sample", "click.wav", monoWav(sine(441, 440, 8000)),
         [](const char* path) { return KSound().loadSample(path, 100, false); }},
        {"OGG sample", "short.ogg", tune,
         [](const char* path) { return KSound().loadSample(path, 100, false); }},
        {"OGG stream", "willbe.ogg", tune, [](const char* path) { return KSound().loadStream(path); }},
        {"module", "tiny.mod", tinyMod(), [](const char* path) { return KSound().loadModule(path); }},
        // The one open that every reader's goes through, and whose look at what it opened each relies on.
        {"data file", "data.bin", "bytes",
         [](const char* path) {
             std::FILE* file = platform::openRegularFile(path);
             char byte = 0;
             const bool read = file && std::fread(&byte, 1, 1, file) == 1;
             if (file) std::fclose(file);
             return read;
         }},
        {"player's file", "prefs.raw", std::string(16, 'r'),
         [](const char* path) {
             char record[16];
             return KSaveFile::load(path, record, sizeof record) > 0;
         }},
        {"picture", "fond.tga",
         targaFile(TestPicture::made(2, 2, [](int, int) { return rgbaColour(1, 2, 3); }), 24),
         [](const char* path) {
             platform::Picture picture;
             return decodePictureFile(path, platform::PictureFormat::targa, picture);
         }},
    };
    const Kind kinds[] = {
        {"a regular file",
         [](const std::string& path, const std::string& bytes) {
             std::ofstream(path, std::ios::binary) << bytes;
         },
         true},
        {"a FIFO",
         [](const std::string& path, const std::string&) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
         false},
        {"a directory",
         [](const std::string& path, const std::string&) { ASSERT_EQ(mkdir(path.c_str(), 0700), 0); }, false},
        {"no file at all", [](const std::string&, const std::string&) {}, false},
        {"a FIFO swapped in as it is opened",
         [](const std::string& path, const std::string& bytes) {
             std::ofstream(path, std::ios::binary) << bytes;
             std::snprintf(gSwappedForFifo, sizeof gSwappedForFifo, "%s", path.c_str());
             gFifoBytes = bytes;
         },
         false},
        // A sparse file costs no disk; it is more than any data file could be, and its start is good.
        {"a file of 2 GB",
         [](const std::string& path, const std::string& bytes) {
             std::ofstream(path, std::ios::binary) << bytes;
             ASSERT_EQ(truncate(path.c_str(), 2000000000), 0);
         },
         false},
    };
    for (const Reader& reader : readers) {
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(std::string(reader.name) + " from " + kind.name);
            const TempDir dir;
            const std::string path = dir.file(reader.file);
            kind.make(path, reader.bytes);
            EXPECT_EQ(reader.reads(path.c_str()), kind.loads);
            gSwappedForFifo[0] = '\0';
        }
    }
    alarm(0);
}

// The swap itself: the file's name made a FIFO that holds the bytes, and a writer that holds it open
// until the reader has opened it (closeWriter), so that the reader then finds the bytes and the end.
int swapForFifo(const char* path) {
    gSwappedForFifo[0] = '\0';
    unlink(path);
    mkfifo(path, 0600);
    using Real = int (*)(const char*, int, ...);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "open"));
    const int writer = real(path, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (writer >= 0) (void)!write(writer, gFifoBytes.data(), gFifoBytes.size());
    return writer;
}

int closeWriter(int writer, int opened) {
    if (writer >= 0) close(writer);
    return opened;
}

mode_t modeOf(int flags, va_list arguments) {
    return (flags & O_CREAT) ? va_arg(arguments, mode_t) : 0;
}

} // namespace

// The readers' opens as the C library makes them, but for the one file a case swaps. A test's own
// stand-in, so that the race is no matter of timing.
extern "C" int open(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    using Real = int (*)(const char*, int, ...);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "open"));
    if (gSwappedForFifo[0] == '\0' || std::strcmp(path, gSwappedForFifo) != 0) return real(path, flags, mode);
    const int writer = swapForFifo(path);
    return closeWriter(writer, real(path, flags, mode));
}

// The same for the player's files, which are opened by name in their opened folder.
extern "C" int openat(int directory, const char* name, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    using Real = int (*)(int, const char*, int, ...);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "openat"));
    const char* swapped = std::strrchr(gSwappedForFifo, '/');
    if (directory == AT_FDCWD || !swapped || std::strcmp(name, swapped + 1) != 0)
        return real(directory, name, flags, mode);
    char path[PATH_MAX];
    std::snprintf(path, sizeof path, "%s", gSwappedForFifo);
    const int writer = swapForFifo(path);
    return closeWriter(writer, real(directory, name, flags, mode));
}

// Every reader of the engine given something other than a regular file: a FIFO nobody writes to, a
// directory. Each answers at once, as for a missing file; opened the ordinary way, a FIFO waits for a
// writer for ever and a directory's end position claims 2^63 bytes.
#include "tests/ogg_encoder.h"
#include "tests/picture_files.h"
#include "tests/sound_support.h"
#include "tests/temp_dir.h"
#include "tests/tiny_mod.h"

#include "platform/picture.h"
#include "sound/KSound.h"
#include "srcs/KIniReader.h"
#include "srcs/KKeyFile.h"
#include "srcs/KPictureFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace sound_support;

namespace {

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
    };
    for (const Reader& reader : readers) {
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(std::string(reader.name) + " from " + kind.name);
            const TempDir dir;
            const std::string path = dir.file(reader.file);
            kind.make(path, reader.bytes);
            EXPECT_EQ(reader.reads(path.c_str()), kind.loads);
        }
    }
    alarm(0);
}

} // namespace

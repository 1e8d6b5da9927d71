// vumo_make_data: makes the game's data files from source.
//
//   vumo_make_data files <runtime directory> <regular font> <bold font>
//       the pictures, sounds, music, help page and settings beside the executable, and the review
//       pictures under review/
//   vumo_make_data resources <source file> <regular font> <bold font>
//       the C++ source of the resources compiled into the program
//
// The output depends only on this program and the two fonts: every run writes the same bytes.
#include "background.h"
#include "help_page.h"
#include "image_files.h"
#include "page.h"
#include "paint.h"
#include "pointer.h"
#include "resources.h"
#include "review.h"
#include "settings.h"
#include "sheet.h"
#include "sounds.h"
#include "tune.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {

using namespace data;

bool makeDirectory(const std::string& path) {
    return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

bool report(bool ok, const std::string& path) {
    if (!ok) std::fprintf(stderr, "vumo_make_data: could not write %s\n", path.c_str());
    return ok;
}

// Writes the surface with `encode` and releases it.
template <typename Encode>
bool writePicture(const std::string& path, cairo_surface_t* surface, Encode encode) {
    Bytes bytes;
    const bool encoded = encode(surface, bytes);
    cairo_surface_destroy(surface);
    return report(encoded && writeFile(path, bytes), path);
}

bool writePictures(const std::string& root) {
    cairo_surface_t* sheet = paintSheet();
    cairo_surface_t* background = paintBackground();
    cairo_surface_t* pointer = paintPointer();
    Bytes sheetFile = tgaImage(sheet, true), backgroundFile = tgaImage(background, false),
          pointerFile = tgaImage(pointer, true);
    bool ok = report(writeFile(root + "/data/sprites.tga", sheetFile), "data/sprites.tga") &&
              report(writeFile(root + "/data/fond.tga", backgroundFile), "data/fond.tga") &&
              report(writeFile(root + "/data/mouse.tga", pointerFile), "data/mouse.tga");
    ok = ok && writePicture(root + "/review/sprites_preview.png", paintSheetPreview(sheet), pngImage);
    const struct {
        const char* file;
        Scene scene;
    } scenes[] = {{"play_screen.png", Scene::flight},
                  {"aiming_screen.png", Scene::aiming},
                  {"game_over_screen.png", Scene::gameOver}};
    for (const auto& scene : scenes)
        ok = ok && writePicture(root + "/review/" + scene.file,
                                composePlayScreen(background, sheet, pointer, scene.scene), pngImage);
    ok = ok && writePicture(root + "/review/dialog_picture.png", paintDialogPicture(), pngImage);
    ok = ok && writePicture(root + "/review/icon.png", paintIcon(), pngImage);
    cairo_surface_destroy(sheet);
    cairo_surface_destroy(background);
    cairo_surface_destroy(pointer);
    return ok && writePicture(root + "/data/page1.jpg", paintNoAccelerationPage(),
                              [](cairo_surface_t* s, Bytes& out) { return jpegImage(s, 92, out); });
}

bool writeSounds(const std::string& root) {
    for (const Effect& effect : makeEffects()) {
        const std::string path = root + "/data/audio/" + effect.fileName;
        if (!report(writeFile(path, wavImage(effect.sound)), path)) return false;
    }
    Bytes tune;
    const std::string path = root + "/data/audio/willbe.ogg";
    return report(encodeVorbis(renderTune(), tune) && writeFile(path, tune), path);
}

bool writeFiles(const std::string& root) {
    for (const char* directory : {"", "/data", "/data/audio", "/help", "/review"})
        if (!report(makeDirectory(root + directory), root + directory)) return false;
    const std::string help = helpPage();
    return writePictures(root) && writeSounds(root) &&
           report(!help.empty() && writeText(root + "/help/help.html", help), "help/help.html") &&
           report(writeText(root + "/url.ini", settingsText()), "url.ini");
}

bool writeResources(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 && !makeDirectory(path.substr(0, slash)))
        return report(false, path);
    const std::string source = resourcesSource();
    return report(!source.empty() && writeText(path, source), path);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5 || (std::strcmp(argv[1], "files") != 0 && std::strcmp(argv[1], "resources") != 0)) {
        std::fprintf(stderr, "usage: vumo_make_data files|resources <output> <regular font> <bold font>\n");
        return 2;
    }
    if (!Fonts::load(argv[3], argv[4])) {
        std::fprintf(stderr, "vumo_make_data: could not load the fonts %s and %s\n", argv[3], argv[4]);
        Fonts::release();
        return 1;
    }
    const bool ok = std::strcmp(argv[1], "files") == 0 ? writeFiles(argv[2]) : writeResources(argv[2]);
    Fonts::release();
    return ok ? 0 : 1;
}

// SPDX-License-Identifier: MIT
// vumo_make_data: makes the game's data files from source.
//
//   vumo_make_data files <runtime directory> <regular font> <bold font>
//       the pictures, sounds, music, help page and settings beside the executable, and the review
//       pictures under review/; the pictures that hold words and the help page once more in each
//       language of VUMO_LANGUAGES, from the catalogues in <runtime directory>/locale, into
//       data/<language>/ and help/<language>/, with review/<language>/words.txt (and review/words.txt
//       for English): every word drawn, its box and its ink
//   vumo_make_data resources <source file> <regular font> <bold font>
//       the C++ source of the resources compiled into the program
//   vumo_make_data icons <directory> <regular font> <bold font>
//       the desktop's icons in the icon theme's layout: <size>x<size>/apps/vumo.png at each size and
//       scalable/apps/vumo.svg
//
// The output depends only on this program and the two fonts: every run writes the same bytes.
#include "background.h"
#include "help_page.h"
#include "icon.h"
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
#include "vorbis_file.h"
#include "words.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <sstream>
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

bool tgaWithAlpha(cairo_surface_t* surface, Bytes& out) {
    out = tgaImage(surface, true);
    return true;
}
bool tgaOpaque(cairo_surface_t* surface, Bytes& out) {
    out = tgaImage(surface, false);
    return true;
}
bool jpeg(cairo_surface_t* surface, Bytes& out) {
    return jpegImage(surface, 92, out);
}

template <typename Encode> bool writePicture(const std::string& path, const Picture& picture, Encode encode) {
    Bytes bytes;
    return report(encode(picture.get(), bytes) && writeFile(path, bytes), path);
}

// The pictures that hold words and the help page, in the current language, into `data`, `help` and
// `review` (folders that exist), with the play screen composed of them for review.
bool writeWords(const std::string& data, const std::string& help, const std::string& review) {
    const Picture sheet(paintSheet()), background(paintBackground()), pointer(paintPointer());
    const std::string page = helpPage();
    return writePicture(data + "/sprites.tga", sheet, tgaWithAlpha) &&
           writePicture(data + "/fond.tga", background, tgaOpaque) &&
           writePicture(data + "/page1.jpg", Picture(paintNoAccelerationPage()), jpeg) &&
           report(!page.empty() && writeText(help + "/help.html", page), help + "/help.html") &&
           report(writeText(review + "/words.txt", placedWordsText()), review + "/words.txt") &&
           writePicture(
               review + "/game_over_screen.png",
               Picture(composePlayScreen(background.get(), sheet.get(), pointer.get(), Scene::gameOver)),
               pngImage);
}

// Every language of the build after English, each in folders of its own.
bool writeLanguages(const std::string& root) {
    if (!report(bindCatalogues(root + "/locale"), root + "/locale")) return false;
    std::istringstream languages(VUMO_LANGUAGES);
    for (std::string language; languages >> language;) {
        const std::string data = root + "/data/" + language, help = root + "/help/" + language,
                          review = root + "/review/" + language;
        // A missing catalogue would draw the language's pictures in English without a word.
        const std::string catalogue = root + "/locale/" + language + "/LC_MESSAGES/vumo.mo";
        struct stat file;
        if (stat(catalogue.c_str(), &file) != 0) {
            std::fprintf(stderr, "vumo_make_data: no catalogue %s\n", catalogue.c_str());
            return false;
        }
        for (const std::string& folder : {data, help, review})
            if (!report(makeDirectory(folder), folder)) return false;
        useLanguage(language);
        if (!writeWords(data, help, review)) return false;
    }
    useLanguage("");
    return true;
}

bool writePictures(const std::string& root) {
    useLanguage("");
    if (!writeWords(root + "/data", root + "/help", root + "/review")) return false;
    const Picture sheet(paintSheet()), background(paintBackground()), pointer(paintPointer());
    bool ok = writePicture(root + "/data/mouse.tga", pointer, tgaWithAlpha);

    const std::string review = root + "/review/";
    ok =
        ok && writePicture(review + "sprites_preview.png", Picture(paintSheetPreview(sheet.get())), pngImage);
    const struct {
        const char* file;
        Scene scene;
    } scenes[] = {{"play_screen.png", Scene::flight},
                  {"aiming_screen.png", Scene::aiming},
                  {"game_over_screen.png", Scene::gameOver}};
    for (const auto& scene : scenes) {
        const Picture composed(composePlayScreen(background.get(), sheet.get(), pointer.get(), scene.scene));
        ok = ok && writePicture(review + scene.file, composed, pngImage);
    }
    return ok && writePicture(review + "dialog_picture.png", Picture(paintDialogPicture()), pngImage) &&
           writePicture(review + "icon.png", Picture(paintIcon(windowIconSize)), pngImage);
}

bool writeSounds(const std::string& root) {
    for (const Effect& effect : makeEffects()) {
        const std::string path = root + "/" + effect.file;
        if (!report(writeFile(path, wavImage(effect.sound)), path)) return false;
    }
    Bytes tune;
    const std::string path = root + "/data/audio/willbe.ogg";
    return report(encodeVorbis(renderTune(), tune) && writeFile(path, tune), path);
}

bool writeFiles(const std::string& root) {
    for (const char* directory : {"", "/data", "/data/audio", "/help", "/review"})
        if (!report(makeDirectory(root + directory), root + directory)) return false;
    return writePictures(root) && writeLanguages(root) && writeSounds(root) &&
           report(writeText(root + "/url.ini", settingsText()), "url.ini");
}

bool writeResources(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 && !makeDirectory(path.substr(0, slash)))
        return report(false, path);
    const std::string source = resourcesSource();
    return report(!source.empty() && writeText(path, source), path);
}

bool makeDirectories(const std::string& root, const std::string& below) {
    for (std::size_t slash = 0; slash != std::string::npos;) {
        slash = below.find('/', slash + 1);
        const std::string path = root + "/" + below.substr(0, slash);
        if (!report(makeDirectory(path), path)) return false;
    }
    return true;
}

// The scalable icon comes last: the build takes it for the mark that every size is made.
bool writeIcons(const std::string& root) {
    if (!report(makeDirectory(root), root)) return false;
    for (int size : desktopIconSizes) {
        const std::string theme = std::to_string(size) + "x" + std::to_string(size) + "/apps";
        if (!makeDirectories(root, theme) ||
            !writePicture(root + "/" + theme + "/vumo.png", Picture(paintIcon(size)), pngImage))
            return false;
    }
    Bytes svg;
    const std::string path = root + "/scalable/apps/vumo.svg";
    return makeDirectories(root, "scalable/apps") && report(svgIcon(svg) && writeFile(path, svg), path);
}

} // namespace

int main(int argc, char** argv) {
    const struct {
        const char* name;
        bool (*write)(const std::string& output);
    } modes[] = {{"files", writeFiles}, {"resources", writeResources}, {"icons", writeIcons}};
    const auto* mode = std::find_if(std::begin(modes), std::end(modes), [&](const auto& m) {
        return argc == 5 && std::strcmp(argv[1], m.name) == 0;
    });
    if (mode == std::end(modes)) {
        std::fprintf(stderr,
                     "usage: vumo_make_data files|resources|icons <output> <regular font> <bold font>\n");
        return 2;
    }
    if (!Fonts::load(argv[3], argv[4])) {
        std::fprintf(stderr, "vumo_make_data: could not load the fonts %s and %s\n", argv[3], argv[4]);
        Fonts::release();
        return 1;
    }
    const bool ok = mode->write(argv[2]);
    Fonts::release();
    return ok ? 0 : 1;
}

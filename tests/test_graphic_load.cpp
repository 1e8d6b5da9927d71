// SPDX-License-Identifier: MIT
// Picture loading into textures, read back from a real window.
#include "tests/gl_screen.h"
#include "tests/picture_files.h"
#include "tests/temp_dir.h"

#include <GL/gl.h>
#include <sys/stat.h>

namespace {

// Registered while globals are initialised, so the window and its driver capabilities are there
// before any fixture reads them. GoogleTest deletes the environment.
GameWindowEnvironment* const gWindow =
    static_cast<GameWindowEnvironment*>(::testing::AddGlobalTestEnvironment(new GameWindowEnvironment));

// Restores the driver's rectangle-texture capability after a test that turned it off.
class Loading : public ::testing::Test {
protected:
    void SetUp() override {
        // Read before the test body can change the flag, so this is what the driver itself
        // offered.
        offered = KWindow::hasRectangleText;
        clearScreen();
    }
    // TearDown also runs after a failed assertion, so a test may switch rectangles off and return
    // early without affecting the next.
    void TearDown() override { KWindow::hasRectangleText = offered; }

    // `name` may lie in a folder of its own, which is made for it.
    std::string save(const std::string& name, const std::string& bytes) {
        const std::size_t slash = name.rfind('/');
        // Only one level of folder is made: "shots.png/a.tga" creates shots.png first. A name
        // without a slash goes straight into the test's directory.
        if (slash != std::string::npos) mkdir(dir.file(name.substr(0, slash)).c_str(), 0700);
        dir.write(name, bytes);
        return dir.file(name);
    }

    bool offered = false;
    // GoogleTest builds a new fixture for each test, so files saved by one are not seen by
    // another.
    TempDir dir;
};

// The colours repeat every 256 pixels, which is enough where only sizes, memory or success are
// looked at.
TestPicture plain(int width, int height) {
    return TestPicture::made(width, height, [](int x, int y) { return rgbaColour(x & 255, y & 255, 77); });
}

TEST_F(Loading, RectangleTexturesAreOffered) {
    EXPECT_TRUE(offered);
}

TEST_F(Loading, TextureSizeFollowsThePictureAndTheTarget) {
    struct Case {
        const char* name;
        int width, height;
        bool rectangles;
        GLenum target;
        int textureWidth, textureHeight;
    };
    // Without rectangles the texture is a square whose side is a power of two that holds the
    // longer side: 640 x 480 needs 1024 x 1024 and 3 x 2 needs 4 x 4. With rectangles the texture
    // has the picture's own size, but 256 x 256, already such a square, stays a 2D texture. 512 x
    // 256 shows that powers of two alone do not suffice.
    const Case cases[] = {
        {"256 x 256 without rectangles", 256, 256, false, GL_TEXTURE_2D, 256, 256},
        {"256 x 256 with rectangles: square", 256, 256, true, GL_TEXTURE_2D, 256, 256},
        {"640 x 480 without rectangles", 640, 480, false, GL_TEXTURE_2D, 1024, 1024},
        {"640 x 480 with rectangles", 640, 480, true, GL_TEXTURE_RECTANGLE_NV, 640, 480},
        {"3 x 2 without rectangles", 3, 2, false, GL_TEXTURE_2D, 4, 4},
        {"512 x 256 with rectangles", 512, 256, true, GL_TEXTURE_RECTANGLE_NV, 512, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KWindow::hasRectangleText = c.rectangles;
        const std::string path = save("p.tga", targaFile(plain(c.width, c.height), 24));
        // Taken before the surface exists, to measure its texture alone. For 640 x 480 that is 2 *
        // 1024 * 1024 = 2097152 bytes as a 2D texture and 614400 as a rectangle. The inner block
        // destroys the surface, so the check after it sees the memory given back.
        const int32_t before = KGraphic::getVideoMemory();
        {
            KGraphic surface;
            ASSERT_TRUE(surface.loadPicture(path.c_str(), true, true));
            EXPECT_EQ(surface._glEnum, c.target);
            EXPECT_EQ(surface._ftextureWIDTH, c.textureWidth);
            EXPECT_EQ(surface._ftextureHEIGHT, c.textureHeight);
            EXPECT_EQ(surface.fimageWidth, c.width);
            EXPECT_EQ(surface.fimageHeight, c.height);
            // The decoded pixels are not kept once the texture has been made.
            EXPECT_EQ(surface._pixels, nullptr);
            // 16 bits per pixel: 2 bytes a texel.
            EXPECT_EQ(KGraphic::getVideoMemory() - before, 2 * c.textureWidth * c.textureHeight);
        }
        EXPECT_EQ(KGraphic::getVideoMemory(), before) << "freed with the surface";
    }
}

TEST_F(Loading, FullScreenPictureFillsTheScreenExactlyOnBothTargets) {
    // Blue tells the 256 x 256 blocks apart, so no two pixels are alike and a shift of a single
    // pixel shows. Pixel (639, 479) has blue 1 + 2 * 3 + 1 = 8.
    const TestPicture picture = TestPicture::made(
        640, 480, [](int x, int y) { return rgbaColour(x & 255, y & 255, 1 + (x >> 8) * 3 + (y >> 8)); });
    const std::string path = save("fond.tga", targaFile(picture, 24));
    KGraphic::setGraphicQuality(true);
    for (bool rectangles : {true, false}) {
        SCOPED_TRACE(rectangles ? "rectangle texture" : "2D texture");
        KWindow::hasRectangleText = rectangles;
        KGraphic surface;
        ASSERT_TRUE(surface.loadPicture(path.c_str(), true, true));
        clearScreen();
        surface.blitRect(0, 0, 640, 480, 0, 0, false, false);
        const Screen screen;
        // Mismatches are counted so that a bad picture gives one failure, not up to 307200.
        int wrong = 0;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                const uint8_t* p = picture.pixel(x, y);
                wrong += !(screen.at(x, y) == Rgb{p[0], p[1], p[2]});
            }
        }
        EXPECT_EQ(wrong, 0);
    }
    // The quality is set for the whole class and outlives the surfaces, so it is put back for the
    // tests that follow.
    KGraphic::setGraphicQuality(false);
}

// Writes a 4 x 2 picture of distinct colours in one format, loads it and draws it at (0, 0).
TEST_F(Loading, DecodesTheSixFormatsByExtension) {
    const TestPicture picture = TestPicture::made(4, 2, [](int x, int y) {
        const uint32_t colours[8] = {rgbaColour(255, 0, 0),   rgbaColour(0, 255, 0),
                                     rgbaColour(0, 0, 255),   rgbaColour(255, 255, 0),
                                     rgbaColour(0, 255, 255), rgbaColour(255, 0, 255),
                                     rgbaColour(10, 20, 30),  rgbaColour(250, 240, 230)};
        return colours[y * 4 + x];
    });
    struct Case {
        const char* name;
        std::string file;
        std::string bytes;
    };
    // The contents always fit the decoder that must be chosen, so a wrong choice cannot produce
    // the right pixels. "a.png.tga" holds PNG data and must be read as PNG, while in
    // "shots.png/a.tga" the .png belongs to the folder and must not count.
    const Case cases[] = {
        {"Targa", "a.tga", targaFile(picture, 24)},
        {"Targa, extension in capitals", "fond.TGA", targaFile(picture, 24)},
        {"bitmap", "a.bmp", bitmapFile(picture)},
        {"PNG", "a.png", pngFile(picture, false)},
        {"PNG named .png.tga: the later extension wins", "a.png.tga", pngFile(picture, false)},
        {"PCX", "a.pcx", pcxFile(picture)},
        {"TIFF", "a.tif", tiffFile(picture)},
        {"TIFF named .tiff", "a.tiff", tiffFile(picture)},
        {"Targa in a folder named like a PNG", "shots.png/a.tga", targaFile(picture, 24)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KGraphic surface;
        ASSERT_TRUE(surface.loadPicture(save(c.file, c.bytes).c_str(), true, true));
        // The size is asserted first, since an undecodable file still loads, as an empty picture.
        ASSERT_EQ(surface.fimageWidth, 4);
        ASSERT_EQ(surface.fimageHeight, 2);
        clearScreen();
        surface.blitRect(0, 0, 4, 2, 0, 0, false, false);
        const Screen screen;
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 4; ++x) {
                const uint8_t* p = picture.pixel(x, y);
                EXPECT_EQ(screen.at(x, y), (Rgb{p[0], p[1], p[2]})) << "pixel " << x << ", " << y;
            }
        }
    }

    // JPEG is lossy, so it is kept out of the table: one pixel is compared, within 3 per channel.
    KGraphic jpeg;
    ASSERT_TRUE(jpeg.loadPicture(save("page1.jpg", jpegFile()).c_str(), true, true));
    ASSERT_EQ(jpeg.fimageWidth, 8);
    clearScreen();
    jpeg.blitRect(0, 0, 8, 8, 0, 0, false, false);
    const Rgb drawn = Screen().at(3, 3);
    EXPECT_NEAR(drawn.r, jpegColour >> 24, 3);
    EXPECT_NEAR(drawn.g, jpegColour >> 16 & 255, 3);
    EXPECT_NEAR(drawn.b, jpegColour >> 8 & 255, 3);
}

TEST_F(Loading, PathWithoutAKnownExtensionIsNotLoaded) {
    const std::string tga = save("a.tga", targaFile(plain(8, 8), 24));
    const int32_t before = KGraphic::getVideoMemory();
    // Each file holds a valid Targa, so only its name can be the reason for the refusal. "a.jpeg"
    // fails although .jpg is known, and an extension on the folder does not help a file that has
    // none.
    for (const char* name : {"a.jpeg", "a.gif", "a", "pictures.tga/a"}) {
        SCOPED_TRACE(name);
        KGraphic surface;
        // A good picture goes in first, to show that the refused load drops it.
        ASSERT_TRUE(surface.loadPicture(tga.c_str(), true, true));
        EXPECT_FALSE(surface.loadPicture(save(name, targaFile(plain(8, 8), 24)).c_str(), true, true));
        EXPECT_EQ(surface.fimageWidth, 0) << "the previous picture is gone";
        // Checked while the surface is still alive, so it is the failed load, not the destructor,
        // that freed the texture.
        EXPECT_EQ(KGraphic::getVideoMemory(), before);
    }
}

TEST_F(Loading, MissingOrGarbledFileLoadsAnEmptyPicture) {
    const int32_t before = KGraphic::getVideoMemory();
    // Without rectangles even an empty picture gets a 2D texture, whose width of 4 is checked
    // below.
    KWindow::hasRectangleText = false;
    for (const std::string& path : {dir.file("missing.tga"), save("garbled.png", "not a picture at all")}) {
        SCOPED_TRACE(path);
        KGraphic surface;
        // A known extension is enough for success here: a file that cannot be read gives a picture
        // of size 0 and still returns true, unlike an unknown extension. Callers have to look at
        // the size to tell.
        EXPECT_TRUE(surface.loadPicture(path.c_str(), true, true));
        EXPECT_EQ(surface.fimageWidth, 0);
        EXPECT_EQ(surface.fimageHeight, 0);
        EXPECT_EQ(surface._ftextureWIDTH, 4);
        // Freed by hand so that the memory can be checked before the destructor runs.
        surface.freePicture();
        EXPECT_EQ(KGraphic::getVideoMemory(), before) << "the empty texture is freed too";
    }
}

TEST_F(Loading, LoadingTwiceKeepsOnlyTheSecondTexture) {
    const int32_t before = KGraphic::getVideoMemory();
    KWindow::hasRectangleText = false;
    KGraphic surface;
    ASSERT_TRUE(surface.loadPicture(save("big.tga", targaFile(plain(300, 10), 24)).c_str(), true, true));
    const GLuint first = surface.texture;
    ASSERT_TRUE(surface.loadPicture(save("small.tga", targaFile(plain(8, 8), 24)).c_str(), true, true));
    // The 300 x 10 picture needed a 512 x 512 texture, 524288 bytes; only the 128 bytes of the
    // second may remain.
    EXPECT_EQ(KGraphic::getVideoMemory() - before, 2 * 8 * 8);
    // OpenGL may hand out the freed name again, and glIsTexture would then rightly find the new
    // texture. The check makes sense only when the names differ.
    if (surface.texture != first && drawnWithOpenGL()) {
        EXPECT_FALSE(glIsTexture(first));
    }
}

TEST_F(Loading, AlphaComesFromThePictureTheFlagAndTheColourKey) {
    // Left half opaque red, right half transparent green, drawn over blue.
    const TestPicture halves = TestPicture::made(
        8, 8, [](int x, int) { return x < 4 ? rgbaColour(255, 0, 0, 255) : rgbaColour(0, 255, 0, 0); });
    // The right half is one step of blue away from the key colour, so a key that matched loosely
    // would hide it as well.
    const TestPicture keyed = TestPicture::made(
        8, 8, [](int x, int) { return x < 4 ? rgbaColour(255, 0, 255) : rgbaColour(255, 0, 254); });
    struct Case {
        const char* name;
        const char* file;
        std::string bytes;
        bool hasalpha, colourKey, blended;
        Rgb left, right;
    };
    const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, magenta{255, 0, 255},
        nearMagenta{255, 0, 254};
    // Blue in a result means that the pixel was transparent and the background shows. The green
    // half vanishes only if its alpha of 0 survives, so it appears from a 24-bit file, which has
    // no alpha to store, and when hasalpha is false. blitRect ignores alpha, so the keyed magenta
    // is visible again.
    const Case cases[] = {
        {"32-bit Targa keeps its alpha", "a.tga", targaFile(halves, 32), true, false, true, red, blue},
        {"24-bit Targa is opaque", "a.tga", targaFile(halves, 24), true, false, true, red, green},
        {"RGBA PNG keeps its alpha", "a.png", pngFile(halves, true), true, false, true, red, blue},
        {"no alpha in the texture draws opaque", "a.tga", targaFile(halves, 32), false, false, true, red,
         green},
        {"colour key hides exactly its colour", "a.tga", targaFile(keyed, 24), true, true, true, blue,
         nearMagenta},
        {"blitRect shows the keyed colour", "a.tga", targaFile(keyed, 24), true, true, false, magenta,
         nearMagenta},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KGraphic surface;
        surface._ckActive = c.colourKey;
        surface._ckr = 255;
        surface._ckg = 0;
        surface._ckb = 255;
        ASSERT_TRUE(surface.loadPicture(save(c.file, c.bytes).c_str(), true, c.hasalpha));
        fillScreen(0, 0, 1);
        if (c.blended) {
            surface.blitAlphaRect(0, 0, 8, 8, 0, 0, false, false);
        } else {
            surface.blitRect(0, 0, 8, 8, 0, 0, false, false);
        }
        const Screen screen;
        // Column 1 lies in the left half and column 6 in the right, both away from the border at
        // 4.
        EXPECT_EQ(screen.at(1, 1), c.left);
        EXPECT_EQ(screen.at(6, 1), c.right);
    }
}

TEST_F(Loading, PictureTooLargeForATextureIsNotLoaded) {
    const int largest = KWindow::renderer()->largestPictureSide(false);
    // With a limit of 0 the picture below would be one pixel wide and load normally.
    ASSERT_GT(largest, 0);
    KWindow::hasRectangleText = false;
    // The picture is one pixel over the limit but a single row high, which keeps it small. A
    // refused load must leave no size behind and no memory counted.
    const int32_t before = KGraphic::getVideoMemory();
    KGraphic surface;
    EXPECT_FALSE(
        surface.loadPicture(save("wide.png", pngFile(plain(largest + 1, 1), false)).c_str(), true, true));
    EXPECT_EQ(surface.fimageWidth, 0);
    EXPECT_EQ(KGraphic::getVideoMemory(), before);
}

} // namespace

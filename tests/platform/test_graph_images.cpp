// Image blocks (imagesize, getimage, putimage), 32-bit conversion and PNG files.
#include <png.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "tests/platform/test_graph_support.h"

using namespace graph;
using graph_test::count_color;
using graph_test::GraphTest;
using graph_test::pixel_map;

namespace {

// The buffer gets exactly the size imagesize reports, which is what getimage requires. Corners are
// relative to the current viewport. If imagesize refuses them it returns 0, and getimage is handed
// an empty block.
std::vector<std::uint8_t> capture(int left, int top, int right, int bottom) {
  std::vector<std::uint8_t> block(imagesize(left, top, right, bottom));
  getimage(left, top, right, bottom, block);
  return block;
}

// Reads a PNG back as palette indices and its colour map.
struct Decoded {
  // The sizes stay 0 unless the whole image was decoded, so a test that checks them first stops
  // before indexing empty vectors.
  int width = 0, height = 0;
  std::vector<std::uint8_t> indices;
  std::vector<std::uint8_t> colormap;
};

Decoded read_png(const std::string& path) {
  png_image image{};
  // libpng checks this field when reading begins, so it has to be set before the call.
  image.version = PNG_IMAGE_VERSION;
  Decoded d;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return d;
  // The format must be chosen before the buffers are sized, since both size macros depend on it.
  // With this format a pixel is one index byte and a colour map entry is three bytes: red, green,
  // blue.
  image.format = PNG_FORMAT_RGB_COLORMAP;
  d.indices.resize(PNG_IMAGE_SIZE(image));
  d.colormap.resize(PNG_IMAGE_COLORMAP_SIZE(image));
  // A row stride of 0 means rows are packed without gaps, so pixel (x, y) is found at y * width +
  // x.
  if (png_image_finish_read(&image, nullptr, d.indices.data(), 0, d.colormap.data())) {
    d.width = static_cast<int>(image.width);
    d.height = static_cast<int>(image.height);
  }
  png_image_free(&image);
  return d;
}

// Files go into the build directory, and each test removes the file it wrote.
std::string temp_path(const char* name) {
  return (std::filesystem::path(TORTEL_BINARY_DIR) / name).string();
}

}  // namespace

TEST_F(GraphTest, ImagesizeHoldsAHeaderAndOneBytePerPixel) {
  // Both corners are included: 0 to 30 is 31 pixels each way, so 4 + 961 = 965 bytes. Reversed
  // corners give the same size.
  EXPECT_EQ(imagesize(0, 0, 30, 30), 4u + 31 * 31);
  EXPECT_EQ(imagesize(30, 30, 0, 0), 4u + 31 * 31);
  EXPECT_EQ(imagesize(5, 5, 5, 5), 5u);
  EXPECT_EQ(imagesize(0, 0, 639, 479), 4u + 640 * 480);
  EXPECT_EQ(graphresult(), GR_OK);
  // Columns 0 to 640 are 641 pixels, one more than the screen holds. The extreme corners check
  // that the width and height are worked out without overflowing an int.
  for (const auto& r : {std::array{0, 0, 640, 0}, std::array{0, 0, 0, 480}, std::array{INT_MIN, 0, INT_MAX, 0},
                        std::array{0, INT_MAX, 0, INT_MIN}}) {
    EXPECT_EQ(imagesize(r[0], r[1], r[2], r[3]), 0u);
    EXPECT_EQ(graphresult(), GR_ERROR);
  }
}

TEST_F(GraphTest, GetimageReadsRelativeToTheViewportWithZeroOffTheScreen) {
  putpixel(10, 10, RED);
  putpixel(11, 11, GREEN);
  setviewport(10, 10, 12, 12, true);
  // Not clipped by the viewport; off the screen reads 0.
  const std::vector<std::uint8_t> block = capture(-1, -1, 2, 2);
  // The header holds width - 1 and height - 1, each as two bytes with the low byte first. The
  // block covers screen pixels 9 to 12 both ways, so red at (10, 10) lands in its second row and
  // column and green at (11, 11) in the third.
  EXPECT_EQ(block, (std::vector<std::uint8_t>{3, 0, 3, 0,  0, 0, 0, 0,  0, 4, 0, 0,  0, 0, 2, 0,  0, 0, 0, 0}));
  setviewport(0, 0, 639, 479, true);
  putpixel(0, 0, WHITE);
  // The area is three wide and two high, with just its last pixel on the screen. That pixel gives
  // the 15 and the other five read as 0.
  const std::vector<std::uint8_t> corner = capture(-2, -1, 0, 0);
  EXPECT_EQ(corner, (std::vector<std::uint8_t>{2, 0, 1, 0,  0, 0, 0,  0, 0, 15}));
}

TEST_F(GraphTest, GetimageRefusesABlockTooSmall) {
  std::vector<std::uint8_t> block(20, 0xAA);
  // This image needs 4 + 25 = 29 bytes and the block has 20. The size is checked before anything
  // is stored, so the filler bytes remain.
  getimage(0, 0, 4, 4, block);
  EXPECT_EQ(graphresult(), GR_ERROR);
  EXPECT_EQ(block, std::vector<std::uint8_t>(20, 0xAA));
  getimage(0, 0, 5000, 0, block);
  EXPECT_EQ(graphresult(), GR_ERROR);
}

TEST_F(GraphTest, PutimageCombinesEachPixelByTheMode) {
  struct Case {
    int op;
    int expected;  // screen 0b0110 (6) combined with image 0b1100 (12)
  };
  // For 6 and 12: exclusive-or gives 10, or gives 14, and gives 4. NOT_PUT inverts the image
  // within four bits, 15 - 12 = 3, and ignores the screen.
  const Case cases[] = {{COPY_PUT, 12}, {XOR_PUT, 10}, {OR_PUT, 14}, {AND_PUT, 4}, {NOT_PUT, 3}};
  const std::vector<std::uint8_t> block{0, 0, 0, 0, 12};
  for (const Case& c : cases) {
    // The screen pixel is put back to 6 for each mode, because the previous putimage replaced it.
    putpixel(7, 7, 6);
    putimage(7, 7, block, c.op);
    EXPECT_EQ(pixel(7, 7), c.expected) << "mode " << c.op;
    EXPECT_EQ(graphresult(), GR_OK);
  }
}

TEST_F(GraphTest, XorTwiceRestoresTheScreenAndColourZeroChangesNothing) {
  setfillstyle(HATCH_FILL, LIGHTRED);
  bar(0, 0, 60, 60);
  setviewport(0, 0, 30, 30, false);
  setcolor(YELLOW);
  setfillstyle(SOLID_FILL, LIGHTBLUE);
  const Point shape[] = {{15, 1}, {10, 15}, {20, 15}, {15, 1}};
  // The sprite is drawn on a cleared screen so that everything around the triangle is captured as
  // 0. The hatched backdrop is drawn again afterwards.
  cleardevice();
  fillpoly(shape);
  const std::vector<std::uint8_t> sprite = capture(0, 0, 30, 30);
  setviewport(0, 0, 639, 479, true);
  setfillstyle(HATCH_FILL, LIGHTRED);
  bar(0, 0, 60, 60);
  const std::string before = pixel_map(0, 0, 60, 60);
  // This is the 31 x 31 area the sprite will cover, so the same index in both blocks means the
  // same screen pixel.
  const std::vector<std::uint8_t> under = capture(14, 9, 44, 39);
  putimage(14, 9, sprite, XOR_PUT);
  // Each pixel is the exclusive-or of the colour numbers: 0 in the image changes nothing.
  int changed = 0;
  // Counting starts at 4 to skip the header. Index 35, for example, is the first pixel of the
  // second row, at (14, 10).
  for (int i = 4; i < 4 + 31 * 31; ++i) {
    const int x = 14 + (i - 4) % 31, y = 9 + (i - 4) / 31;
    ASSERT_EQ(pixel(x, y), under[i] ^ sprite[i]) << x << "," << y;
    changed += sprite[i] != 0;
  }
  // This makes sure the sprite has a real number of non-zero pixels; an empty one would pass the
  // comparison above without proving anything.
  EXPECT_GT(changed, 50);
  putimage(14, 9, sprite, XOR_PUT);
  EXPECT_EQ(pixel_map(0, 0, 60, 60), before);
}

TEST_F(GraphTest, PutimageIsCutAtTheViewportWhenClippingAndAtTheScreenAlways) {
  std::vector<std::uint8_t> block{3, 0, 2, 0};
  // The header describes 4 x 3 pixels, so the block grows to 16 bytes, the new ones all white.
  block.resize(4 + 4 * 3, WHITE);
  setviewport(10, 10, 12, 11, true);
  // The image covers (9, 9) to (12, 11), more than the 3 x 2 viewport, so six pixels remain. With
  // clipping off, all twelve are drawn.
  putimage(-1, -1, block, COPY_PUT);
  EXPECT_EQ(pixel_map(8, 8, 14, 13),
            ".......\n"
            ".......\n"
            "..FFF..\n"
            "..FFF..\n"
            ".......\n"
            ".......\n");
  cleardevice();
  setviewport(10, 10, 12, 11, false);
  putimage(-1, -1, block, COPY_PUT);
  EXPECT_EQ(count_color(WHITE), 12);
  cleardevice();
  setviewport(0, 0, 639, 479, false);
  putimage(-2, -1, block, COPY_PUT);
  putimage(638, 478, block, COPY_PUT);
  // Adding the image size to such a position must not overflow. Nothing is drawn, so the eight
  // white pixels are the 2 x 2 remainders at opposite corners of the screen.
  putimage(INT_MAX, INT_MIN, block, COPY_PUT);
  EXPECT_EQ(pixel_map(0, 0, 2, 2), "FF.\nFF.\n...\n");
  EXPECT_EQ(pixel_map(637, 477, 639, 479), "...\n.FF\n.FF\n");
  EXPECT_EQ(count_color(WHITE), 8);
}

TEST_F(GraphTest, PutimageRefusesMalformedBlocksAndUnknownModes) {
  // The header promises 10 x 10 pixels but three bytes follow. The call after it passes three
  // bytes in all, less than a header.
  const std::vector<std::uint8_t> short_block{9, 0, 9, 0, 1, 2, 3};
  const std::vector<std::uint8_t> good{0, 0, 0, 0, WHITE};
  putimage(0, 0, short_block, COPY_PUT);
  EXPECT_EQ(graphresult(), GR_ERROR);
  putimage(0, 0, std::span<const std::uint8_t>(good.data(), 3), COPY_PUT);
  EXPECT_EQ(graphresult(), GR_ERROR);
  putimage(0, 0, good, 5);
  EXPECT_EQ(graphresult(), GR_ERROR);
  putimage(0, 0, good, -1);
  EXPECT_EQ(graphresult(), GR_ERROR);
  EXPECT_EQ(count_color(WHITE), 0);
  // A block made by hand with values above 15 keeps the screen in 0..15.
  putimage(0, 0, std::vector<std::uint8_t>{0, 0, 0, 0, 0xFF}, COPY_PUT);
  EXPECT_EQ(pixel(0, 0), 15);
}

TEST_F(GraphTest, ToRgbaMapsEveryColourThroughThePalette) {
  for (int c = 0; c < 16; ++c) putpixel(c, 0, c);
  // The filler value differs from any converted colour, so a pixel that was skipped would be
  // noticed.
  std::vector<std::uint32_t> out(640 * 480, 0x12345678);
  to_rgba(*screen(), out);
  for (int c = 0; c < 16; ++c) {
    const Rgb rgb = VGA_PALETTE[c];
    // The top byte is full opacity, followed by red, green and blue.
    EXPECT_EQ(out[c], 0xFF000000u | (rgb.r << 16) | (rgb.g << 8) | rgb.b) << c;
  }
  EXPECT_EQ(out[640 * 480 - 1], 0xFF000000u);
  std::vector<std::uint32_t> small(3, 0);
  // The span has room for three pixels, so conversion stops after colour 2, green, although the
  // screen has many more.
  to_rgba(*screen(), small);  // writes only what fits
  EXPECT_EQ(small[2], 0xFF00AA00u);
}

TEST_F(GraphTest, WritePngWritesTheScreenAsIndexedColour) {
  for (int c = 0; c < 16; ++c) putpixel(c, 1, c);
  const std::string path = temp_path("graph_screen.png");
  std::string error;
  ASSERT_TRUE(write_png(path, *screen(), &error)) << error;
  const Decoded d = read_png(path);
  ASSERT_EQ(d.width, 640);
  ASSERT_EQ(d.height, 480);
  ASSERT_GE(d.colormap.size(), 16u * 3);
  for (int c = 0; c < 16; ++c) {
    // Row 1 starts at offset 640. Colours are compared through the decoded map, so the test does
    // not depend on how the palette entries are numbered in the file.
    const std::uint8_t index = d.indices[640 + c];
    EXPECT_EQ(d.colormap[index * 3], VGA_PALETTE[c].r);
    EXPECT_EQ(d.colormap[index * 3 + 1], VGA_PALETTE[c].g);
    EXPECT_EQ(d.colormap[index * 3 + 2], VGA_PALETTE[c].b);
  }
  std::remove(path.c_str());
}

TEST_F(GraphTest, WritePngWritesACapturedBlock) {
  putpixel(1, 0, YELLOW);
  const std::vector<std::uint8_t> block = capture(0, 0, 2, 1);
  const std::string path = temp_path("graph_block.png");
  ASSERT_TRUE(write_png(path, block));
  const Decoded d = read_png(path);
  ASSERT_EQ(d.width, 3);
  ASSERT_EQ(d.height, 2);
  // Index 1 is the yellow pixel. Its blue part, 0x55, tells it from the black one beside it.
  EXPECT_EQ(d.colormap[d.indices[1] * 3 + 2], VGA_PALETTE[YELLOW].b);
  EXPECT_EQ(d.colormap[d.indices[0] * 3], 0);
  std::remove(path.c_str());
  std::string error;
  // The header asks for 6 x 6 pixels and none follow, so writing fails with a message.
  EXPECT_FALSE(write_png(path, std::vector<std::uint8_t>{5, 0, 5, 0}, &error));
  EXPECT_FALSE(error.empty());
}

TEST_F(GraphTest, WritePngReportsAFileThatCannotBeWritten) {
  // The folder does not exist, so the file cannot be created. The message must give both the path
  // and the system's reason.
  const std::string path = temp_path("no-such-folder/out.png");
  std::string error;
  EXPECT_FALSE(write_png(path, *screen(), &error));
  EXPECT_NE(error.find(path), std::string::npos);
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

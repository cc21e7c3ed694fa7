// Contexts, detection, registration, opening and closing, errors, viewport and
// settings of the graphics service.
#include <set>
#include <vector>

#include "tests/platform/test_graph_support.h"

using namespace graph;
using graph_test::GraphTest;
using graph_test::pixel_map;

namespace {

// The GraphTest base is built before recorder_, so what the base constructor does goes unrecorded.
// OpeningAndClosingAreReported relies on this: its list of modes starts with the test's own
// closegraph, not with the fixture's opening.
class ObserverTest : public GraphTest {
 protected:
  test_support::WorkRecorder recorder_;
};

}  // namespace

TEST(Palette, IsTheStandardSixteenColourVgaPalette) {
  const std::array<std::uint32_t, 16> expected{0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                               0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                               0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  for (std::size_t i = 0; i < 16; ++i) {
    const Rgb c = VGA_PALETTE[i];
    // Red is widened to 32 bits before the shift, then the three channels are packed as 0xRRGGBB.
    // Entry 6 has red 0xAA, green 0x55 and blue 0, which gives 0xAA5500.
    EXPECT_EQ((std::uint32_t{c.r} << 16) | (c.g << 8) | c.b, expected[i]) << "colour " << i;
  }
}

TEST(Detection, VgaOpensSixHundredFortyByFourHundredEightyInModeTwo) {
  Context context;
  UseContext use(context);
  // DETECT asks initgraph to choose, and it writes its choice back into both variables. Mode
  // starts at 0, so finding VGAHI afterwards proves it was written.
  int driver = DETECT, mode = 0;
  initgraph(driver, mode, "");
  EXPECT_EQ(driver, VGA);
  EXPECT_EQ(mode, VGAHI);
  EXPECT_EQ(graphresult(), GR_OK);
  EXPECT_EQ(getgraphmode(), VGAHI);
  EXPECT_EQ(getmaxx(), 639);
  EXPECT_EQ(getmaxy(), 479);
  EXPECT_EQ(getmaxcolor(), 15);
  ASSERT_NE(screen(), nullptr);
  // A newly opened screen is black throughout: 640 * 480 = 307200 pixels of colour 0.
  EXPECT_EQ(graph_test::count_color(0), 640 * 480);
  EXPECT_EQ(getbkcolor(), BLACK);
  EXPECT_EQ(getcolor(), WHITE);
}

TEST(Detection, OtherAdaptersReportTheirDriverAndBestMode) {
  struct Case {
    int adapter, mode, width, height;
  };
  const Case cases[] = {{CGA, CGAHI, 640, 200},      {MCGA, 5, 640, 480},         {EGA, EGAHI, 640, 350},
                        {EGA64, 1, 640, 350},        {EGAMONO, 3, 640, 350},      {HERCMONO, HERCMONOHI, 720, 348},
                        {ATT400, ATT400HI, 640, 400}, {PC3270, PC3270HI, 720, 350}, {IBM8514, 0, 640, 480}};
  for (const Case& c : cases) {
    // A new context for each adapter keeps the chosen adapter and the open screen of one case out
    // of the next.
    Context context;
    UseContext use(context);
    set_detected_adapter(c.adapter);
    // Starting from -1, which is no case's expected mode, shows that mode 0 of the IBM8514 was
    // really reported and not just left in place.
    int driver = DETECT, mode = -1;
    initgraph(driver, mode, "");
    EXPECT_EQ(driver, c.adapter);
    EXPECT_EQ(mode, c.mode) << "adapter " << c.adapter;
    EXPECT_EQ(graphresult(), GR_OK);
    EXPECT_EQ(getmaxx(), c.width - 1);
    EXPECT_EQ(getmaxy(), c.height - 1);
    EXPECT_EQ(getmaxcolor(), 15);
    // The whole surface is drawable.
    putpixel(c.width - 1, c.height - 1, 5);
    EXPECT_EQ(getpixel(c.width - 1, c.height - 1), 5);
  }
}

TEST(Detection, AVgaOnAMonochromeDisplayOpensModeThree) {
  Context context;
  UseContext use(context);
  // The adapter has to be set before initgraph, because detection reads it there. The second
  // argument marks the display as monochrome.
  set_detected_adapter(VGA, true);
  int driver = DETECT, mode = 0;
  initgraph(driver, mode, "");
  EXPECT_EQ(driver, VGA);
  EXPECT_EQ(mode, 3);
  EXPECT_EQ(getgraphmode(), 3);
  EXPECT_EQ(getmaxx(), 639);
  EXPECT_EQ(getmaxy(), 479);
  // The other VGA modes open as on any VGA; mode 3 exists only on this one.
  driver = VGA, mode = VGAHI;
  initgraph(driver, mode, "");
  EXPECT_EQ(graphresult(), GR_OK);
  EXPECT_EQ(getgraphmode(), VGAHI);
  // Without the second argument the display counts as a colour one again, so the mode 3 that
  // opened above is now refused.
  set_detected_adapter(VGA);
  driver = VGA, mode = 3;
  initgraph(driver, mode, "");
  EXPECT_EQ(graphresult(), GR_INVALID_MODE);
  // Only a VGA takes a monochrome display here.
  set_detected_adapter(EGA, true);
  driver = DETECT;
  // Mode still comes from the explicit request for mode 3; detection replaces it with the EGA's
  // own best mode.
  initgraph(driver, mode, "");
  EXPECT_EQ(mode, EGAHI);
}

TEST(Detection, NoAdapterLeavesGraphicsClosed) {
  // The cast gives both list elements the type int, which the braced list needs to deduce its
  // type. An adapter number the service does not know, 42, ends the same way as the not-detected
  // code.
  for (const int adapter : {static_cast<int>(GR_NOT_DETECTED), 42}) {
    Context context;
    UseContext use(context);
    set_detected_adapter(adapter);
    int driver = DETECT, mode = 0;
    initgraph(driver, mode, "");
    EXPECT_EQ(driver, GR_NOT_DETECTED);
    EXPECT_EQ(graphresult(), GR_NOT_DETECTED);
    EXPECT_EQ(screen(), nullptr);
    // The graphresult call above has already cleared the detection error, so the code read next
    // can come only from this line call on a closed screen.
    line(0, 0, 10, 10);
    EXPECT_EQ(graphresult(), GR_NO_INIT_GRAPH);
  }
}

TEST(Detection, ExplicitDriverAndModeAreChecked) {
  Context context;
  UseContext use(context);
  int driver = VGA, mode = VGAMED;
  initgraph(driver, mode, "");
  EXPECT_EQ(graphresult(), GR_OK);
  EXPECT_EQ(getmaxy(), 349);
  // A known driver with an unknown mode and an unknown driver give different codes, so a caller
  // can tell which argument was wrong.
  driver = VGA, mode = 7;
  initgraph(driver, mode, "");
  EXPECT_EQ(graphresult(), GR_INVALID_MODE);
  driver = 99, mode = 0;
  initgraph(driver, mode, "");
  EXPECT_EQ(graphresult(), GR_INVALID_DRIVER);
}

TEST(Errors, GraphresultReturnsAndClearsTheLastError) {
  Context context;
  UseContext use(context);
  // Nothing has been opened in this context, so drawing records an error instead of touching a
  // screen.
  line(0, 0, 1, 1);
  EXPECT_EQ(graphresult(), GR_NO_INIT_GRAPH);
  EXPECT_EQ(graphresult(), GR_OK);
}

TEST(Errors, EveryCodeHasItsOwnText) {
  std::set<std::string> texts;
  // The codes run upwards from the lowest, GR_INVALID_FONT_NUM, to GR_OK. The set drops
  // duplicates, so 15 entries at the end mean that no two of the 15 codes share a text.
  for (int code = GR_INVALID_FONT_NUM; code <= GR_OK; ++code) {
    const std::string text = grapherrormsg(code);
    EXPECT_FALSE(text.empty());
    texts.insert(text);
  }
  EXPECT_EQ(texts.size(), 15u);
  // A code outside the range still gets a text, one that names the number.
  EXPECT_NE(grapherrormsg(-77).find("-77"), std::string::npos);
}

TEST(Registration, BuiltInItemsRegisterUnlessATestMakesOneFail) {
  Context context;
  UseContext use(context);
  const BuiltinDriver drivers[] = {BuiltinDriver::cga, BuiltinDriver::egavga, BuiltinDriver::herc,
                                   BuiltinDriver::att, BuiltinDriver::pc3270};
  const BuiltinFont fonts[] = {BuiltinFont::gothic, BuiltinFont::sans_serif, BuiltinFont::small,
                               BuiltinFont::triplex};
  for (const BuiltinDriver d : drivers) EXPECT_GE(registerbgidriver(d), 0);
  for (const BuiltinFont f : fonts) EXPECT_GE(registerbgifont(f), 0);
  // For a font, the value returned on success is the font number itself, not merely something
  // non-negative.
  EXPECT_EQ(registerbgifont(BuiltinFont::small), SMALL_FONT);
  EXPECT_EQ(registerbgifont(BuiltinFont::gothic), GOTHIC_FONT);

  // The failure is chosen by name and leaves other items alone: gothic still registers while
  // triplex gives a negative code, which graphresult then repeats.
  fail_registration("Triplex");
  EXPECT_GE(registerbgifont(BuiltinFont::gothic), 0);
  const int result = registerbgifont(BuiltinFont::triplex);
  EXPECT_LT(result, 0);
  EXPECT_EQ(graphresult(), result);

  fail_registration("PC 3270");
  EXPECT_GE(registerbgidriver(BuiltinDriver::egavga), 0);
  EXPECT_LT(registerbgidriver(BuiltinDriver::pc3270), 0);
  EXPECT_FALSE(grapherrormsg(graphresult()).empty());

  fail_registration("");
  EXPECT_GE(registerbgidriver(BuiltinDriver::pc3270), 0);
}

TEST_F(GraphTest, ClosegraphKeepsCapturedImagesAndReopensAFreshScreen) {
  setfillstyle(SOLID_FILL, RED);
  bar(0, 0, 4, 4);
  // Five by five pixels plus the four-byte header make 29 bytes. The test owns this buffer, so
  // closing the screen cannot take the image away.
  std::vector<std::uint8_t> block(imagesize(0, 0, 4, 4));
  getimage(0, 0, 4, 4, block);
  // Colour and viewport are moved off their defaults so that the checks after reopening can see
  // them reset.
  setcolor(YELLOW);
  setviewport(10, 10, 100, 100, false);
  closegraph();
  EXPECT_EQ(screen(), nullptr);
  // Closing empties screen(), but the final pixels stay readable through last_screen().
  ASSERT_NE(last_screen(), nullptr);
  EXPECT_EQ(last_screen()->at(2, 2), RED);

  int driver = DETECT, mode = 0;
  initgraph(driver, mode, "");
  ASSERT_NE(screen(), nullptr);
  EXPECT_EQ(pixel(2, 2), 0);
  EXPECT_EQ(getcolor(), WHITE);
  const ViewPort v = getviewsettings();
  EXPECT_EQ(v.left, 0);
  EXPECT_EQ(v.right, 639);
  EXPECT_TRUE(v.clip);
  putimage(20, 20, block, COPY_PUT);
  // The block is put at (20, 20), so (24, 24) is its bottom right pixel and shows that the whole
  // image survived.
  EXPECT_EQ(pixel(24, 24), RED);
}

TEST(Contexts, UseContextRestoresThePreviousOne) {
  Context outer, inner;
  UseContext use_outer(outer);
  // Colours belong to the context and can be set before any screen is open. The inner context
  // therefore starts at WHITE, and its BLUE does not reach the outer one.
  setcolor(RED);
  {
    UseContext use_inner(inner);
    EXPECT_EQ(&current(), &inner);
    EXPECT_EQ(getcolor(), WHITE);
    setcolor(BLUE);
  }
  EXPECT_EQ(&current(), &outer);
  EXPECT_EQ(getcolor(), RED);
}

TEST_F(ObserverTest, EveryDrawingCallReportsThePixelsItWrote) {
  const std::uint64_t v0 = screen()->version();
  bar(0, 0, 9, 9);
  line(0, 20, 9, 20);
  line(-50, -50, -40, -40);
  putimage(0, 0, std::vector<std::uint8_t>(1), XOR_PUT);
  const std::vector<std::pair<Work, long>> expected{
      {Work::span, 100}, {Work::plot, 10}, {Work::plot, 0}, {Work::blit, 0}};
  EXPECT_EQ(recorder_.calls, expected);
  // The version rises once for each of the two calls that wrote pixels and stays put for the two
  // that wrote none.
  EXPECT_EQ(screen()->version(), v0 + 2);
}

TEST_F(ObserverTest, OpeningAndClosingAreReported) {
  closegraph();
  // Closing a closed screen reports nothing, so the list below holds one false for the first close
  // and one true for the reopening.
  closegraph();
  int driver = DETECT, mode = 0;
  initgraph(driver, mode, "");
  EXPECT_EQ(recorder_.modes, (std::vector<bool>{false, true}));
  closegraph();
  bar(0, 0, 5, 5);
  // On a closed screen a bar is not reported at all, not even with a count of 0.
  EXPECT_TRUE(recorder_.calls.empty());
}

TEST_F(GraphTest, ViewportRefusesCornersOutsideTheScreenOrReversed) {
  setviewport(10, 20, 300, 200, false);
  struct Corners {
    int x1, y1, x2, y2;
  };
  // The cases are one pixel past each edge (640 and 480 are the first invalid coordinates),
  // reversed corners, and extremes whose difference would not fit in an int.
  const Corners refused[] = {{-1, 0, 10, 10}, {0, -1, 10, 10}, {0, 0, 640, 10}, {0, 0, 10, 480},
                             {50, 0, 49, 10}, {0, 50, 10, 49}, {INT32_MIN, 0, INT32_MAX, 10}};
  for (const Corners& c : refused) {
    // Clipping is passed as true while the stored viewport has false, so a refusal that still took
    // the flag would show up.
    setviewport(c.x1, c.y1, c.x2, c.y2, true);
    EXPECT_EQ(graphresult(), GR_ERROR);
    const ViewPort v = getviewsettings();
    EXPECT_EQ(v.left, 10);
    EXPECT_EQ(v.top, 20);
    EXPECT_EQ(v.right, 300);
    EXPECT_EQ(v.bottom, 200);
    EXPECT_FALSE(v.clip);
  }
  // Equal corners are valid: a viewport may be a single pixel, here the last one on the screen.
  setviewport(639, 479, 639, 479, true);
  EXPECT_EQ(graphresult(), GR_OK);
}

TEST_F(GraphTest, ClearviewportFillsOnlyTheViewportAndHomesThePosition) {
  setfillstyle(SOLID_FILL, GREEN);
  bar(0, 0, 9, 6);
  setbkcolor(BLUE);
  // The viewport covers columns 2 to 5 and rows 2 to 4. Clipping is off, yet clearviewport must
  // keep to this area.
  setviewport(2, 2, 5, 4, false);
  moveto(7, 7);
  clearviewport();
  EXPECT_EQ(pixel_map(0, 0, 9, 6),
            "2222222222\n"
            "2222222222\n"
            "2211112222\n"
            "2211112222\n"
            "2211112222\n"
            "2222222222\n"
            "2222222222\n");
  EXPECT_EQ(getx(), 0);
  EXPECT_EQ(gety(), 0);
  // Unlike clearviewport, cleardevice ignores the viewport and fills the whole screen with the
  // background colour.
  cleardevice();
  EXPECT_EQ(graph_test::count_color(BLUE), 640 * 480);
}

TEST_F(GraphTest, BadColoursAndPatternsAreRefusedAndChangeNothing) {
  setcolor(RED);
  setfillstyle(HATCH_FILL, CYAN);
  setcolor(16);
  EXPECT_EQ(graphresult(), GR_ERROR);
  setcolor(-1);
  setbkcolor(99);
  EXPECT_EQ(graphresult(), GR_ERROR);
  // Pattern 13 is the first number after USER_FILL. The next call pairs a valid pattern with a bad
  // colour, and neither half may be taken.
  setfillstyle(13, RED);
  EXPECT_EQ(graphresult(), GR_ERROR);
  setfillstyle(SOLID_FILL, -3);
  EXPECT_EQ(graphresult(), GR_ERROR);
  EXPECT_EQ(getcolor(), RED);
  EXPECT_EQ(getbkcolor(), BLACK);
  EXPECT_EQ(getfillsettings().pattern, HATCH_FILL);
  EXPECT_EQ(getfillsettings().color, CYAN);
  // An out-of-range colour is refused here, not reduced to its low four bits.
  putpixel(3, 3, 200);
  EXPECT_EQ(graphresult(), GR_ERROR);
  EXPECT_EQ(pixel(3, 3), 0);
}

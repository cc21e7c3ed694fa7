// The inspection panels: their texts, sizes and colours as shown during the key
// wait (read back from the key-prompt shots), and the blank rectangle and
// untouched state they leave.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <functional>
#include <tuple>

#include "platform/cp437.h"
#include "turtle_screen.h"

namespace {

using turtle_test::ink;
using turtle_test::open_screen;
using turtle_test::Picture;
using turtle_test::pixel;
using turtle_test::same_picture;
using turtle_test::screen;
using turtle_test::Shot;

struct Line {
  int y;
  std::string text;
};

using namespace cp437::literals;

// count box-drawing characters "─", as the screen's code page has them.
std::string rule(int count) {
  std::string line;
  for (int k = 0; k < count; ++k) line += "─"_cp437;
  return line;
}

// The lines of infoxyi around its ten rows.
std::vector<Line> infoxyi_lines(const std::vector<std::string>& rows) {
  std::vector<Line> lines = {
      {0, "                " + rule(6)},
      {5, "Windtur square: Center"},
      {10, rule(15) + " " + rule(6)},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) lines.push_back({12 * static_cast<int>(i + 1) + 5, rows[i]});
  lines.push_back({58, rule(23)});
  lines.push_back({70, rule(23)});
  lines.push_back({137, "Press any key ..."});
  return lines;
}

// What the screen should show: the scene, the panel's red shadow shifted by
// (6, 5), its blue face (0, 0)-(w, h), a white frame one pixel inside and the
// lines in white from x = 5.
Picture expected_panel(const std::function<void()>& scene, int w, int h, const std::vector<Line>& lines) {
  return turtle_test::drawn_alone([&] {
    scene();
    graph::setfillstyle(graph::SOLID_FILL, graph::RED);
    graph::bar(6, 5, w + 6, h + 5);
    graph::setfillstyle(graph::SOLID_FILL, graph::BLUE);
    graph::bar(0, 0, w, h);
    graph::setcolor(graph::WHITE);
    graph::rectangle(1, 1, w - 1, h - 1);
    for (const Line& line : lines) graph::outtextxy(5, line.y, line.text);
  });
}

class Panels : public ::testing::Test {
 protected:
  // Graphics opened with a key script and shots of every key prompt.
  void SetUp() override {
    shots_ = turtle_test::scratch_dir(
        std::string("panels-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    open_screen({"--keys", "abcdefgh", "--shots", shots_.string()});
  }

  // The screen as the panel's key wait saw it.
  Shot prompt_shot() const {
    std::vector<std::filesystem::path> shots;
    for (const auto& entry : std::filesystem::directory_iterator(shots_)) {
      if (entry.path().extension() == ".png" && entry.path().filename() != "final.png") {
        shots.push_back(entry.path());
      }
    }
    EXPECT_EQ(shots.size(), 1u) << "one key prompt";
    if (shots.empty()) return {};
    return Shot::load(std::min_element(shots.begin(), shots.end())->string());
  }

  // Runs the panel over a scene, then checks what it showed and what it left.
  void check_panel(void (*panel)(), const std::function<void()>& scene, int w, int h,
                   const std::vector<Line>& lines) {
    scene();
    graph::setviewport(tortel::xwintur1, tortel::ywintur1, tortel::xwintur2, tortel::ywintur2,
                       tortel::fencetur);
    graph::setcolor(graph::LIGHTGREEN);
    const auto viewport = graph::getviewsettings();
    const auto state = std::make_tuple(tortel::xcor, tortel::ycor, tortel::heading, tortel::pen,
                                       tortel::turtle);
    panel();

    const Shot shot = prompt_shot();
    ASSERT_EQ(shot.width(), 640);
    EXPECT_TRUE(same_picture(shot, expected_panel(scene, w, h, lines)));

    // Afterwards: the panel and its shadow are blank, everything else stays.
    for (int y = 0; y <= h + 5; ++y) {
      for (int x = 0; x <= w + 6; ++x) ASSERT_EQ(pixel(x, y), 0) << x << "," << y;
    }
    EXPECT_EQ(pixel(w + 7, 0), graph::DARKGRAY);
    EXPECT_EQ(pixel(0, h + 6), graph::DARKGRAY);
    EXPECT_EQ(graph::getcolor(), graph::LIGHTGREEN);
    const auto after = graph::getviewsettings();
    EXPECT_EQ(after.left, viewport.left);
    EXPECT_EQ(after.top, viewport.top);
    EXPECT_EQ(after.right, viewport.right);
    EXPECT_EQ(after.clip, viewport.clip);
    EXPECT_EQ(state, std::make_tuple(tortel::xcor, tortel::ycor, tortel::heading, tortel::pen,
                                     tortel::turtle));
  }

  std::filesystem::path shots_;
};

// A dark grey screen, so that the blanked rectangle shows.
void grey_screen() {
  graph::setviewport(0, 0, 639, 479, true);
  graph::setfillstyle(graph::SOLID_FILL, graph::DARKGRAY);
  graph::bar(0, 0, 639, 479);
}

TEST_F(Panels, InfoturShowsTheTurtleWithNumbersCutToFiveCharacters) {
  struct Case {
    std::function<void()> state;
    std::string values, flags;
  };
  const Case cases[] = {
      {[] {}, "xcor=320 ycor=240 heading=0", "pen=true color=10 turtle=false"},
      {[] {
         tortel::xcor = -12345;
         tortel::ycor = 32767;
         tortel::heading = 359;
         tortel::penup();
       },
       "xcor=-1234 ycor=32767 heading=359", "pen=false color=10 turtle=false"},
  };
  for (const Case& c : cases) {
    SetUp();
    c.state();
    check_panel(tortel::infotur, grey_screen, 320, 53,
                {{5, "About turtle:"},
                 {10, rule(13)},
                 {17, c.values},
                 {29, c.flags},
                 {41, "Press any key to continue ..."}});
  }
}

TEST_F(Panels, InfowtShowsTheTurtleWindow) {
  tortel::windturtle(1, 18, 638, 478, true);
  check_panel(tortel::infowt, grey_screen, 320, 65,
              {{5, "About windturtle:"},
               {10, rule(17)},
               {17, "xwintur1=1 ywintur1=18"},
               {29, "xwintur2=638 ywintur2=478"},
               {41, "fencetur=true"},
               {53, "Press any key to continue ..."}});
}

// The rows of infoxyi for the whole screen at 640 x 480.
const std::vector<std::string> SCREEN_ROWS = {
    "xi[ 1]=  64 yi[ 1]=  48", "xi[ 2]= 128 yi[ 2]=  96", "xi[ 3]= 192 yi[ 3]= 144",
    "xi[ 4]= 256 yi[ 4]= 192", "xi[ 5]= 320 yi[ 5]= 240", "xi[ 6]= 383 yi[ 6]= 287",
    "xi[ 7]= 447 yi[ 7]= 335", "xi[ 8]= 511 yi[ 8]= 383", "xi[ 9]= 575 yi[ 9]= 431",
    "xi[10]= 639 yi[10]= 479",
};

TEST_F(Panels, InfoxyiShowsTheTenthsWithTheCentreBoxed) {
  check_panel(tortel::infoxyi, grey_screen, 192, 149, infoxyi_lines(SCREEN_ROWS));
}

TEST_F(Panels, InfoxyiCutsValuesToFourCharacters) {
  tortel::xi[1] = -1000;
  tortel::yi[1] = 10000;
  tortel::xi[2] = -999;
  tortel::yi[10] = -32768;
  std::vector<std::string> rows = SCREEN_ROWS;
  rows[0] = "xi[ 1]=-100 yi[ 1]=1000";
  rows[1] = "xi[ 2]=-999 yi[ 2]=  96";
  rows[9] = "xi[10]= 639 yi[10]=-327";
  check_panel(tortel::infoxyi, grey_screen, 192, 149, infoxyi_lines(rows));
}

TEST_F(Panels, ShownTurtleIsVisibleDuringTheWaitAndAfterwards) {
  tortel::showturtle();
  const Picture with_turtle = screen("the turtle before the panel");
  tortel::infotur();
  const Shot shot = prompt_shot();
  ASSERT_EQ(shot.width(), 640);
  // The turtle at (320, 240) lies outside the panel: its image is in the shot.
  EXPECT_TRUE(same_picture(shot, with_turtle, {306, 226, 336, 256}));
  EXPECT_TRUE(tortel::turtle);
  EXPECT_TRUE(same_picture(screen(), with_turtle));
}

TEST_F(Panels, PanelsStayInTheScreenCornerWhateverTheWindow) {
  tortel::windturtle(320, 48, 511, 383, false);
  tortel::infoxyi();
  const Shot shot = prompt_shot();
  ASSERT_EQ(shot.width(), 640);
  EXPECT_EQ(shot.at(0, 0), graph::BLUE);
  EXPECT_EQ(shot.at(1, 1), graph::WHITE);
  EXPECT_EQ(shot.at(192, 149), graph::BLUE);
  EXPECT_EQ(shot.at(198, 154), graph::RED);
  EXPECT_EQ(shot.at(199, 154), 0);
  const graph::ViewPort v = graph::getviewsettings();
  EXPECT_EQ(v.left, 320);
  EXPECT_FALSE(v.clip);
}

}  // namespace

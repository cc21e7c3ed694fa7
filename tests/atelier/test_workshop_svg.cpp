// The workshop's SAUVESVG / SAVESVG, headless: the screen written as an SVG
// picture in the current folder, well-formed and titled, whose rendering
// (rsvg-convert) shows the turtle window as the screen shows it; a name with a
// folder is refused in the learner's language; and atelier --svg DIR saves
// the session's screens as the platform's programs do.
#include <gtest/gtest.h>

#include <filesystem>

#include "demo_run.h"
#include "picture.h"
#include "svg_picture.h"
#include "workshop_run.h"

namespace {

namespace fs = std::filesystem;
using test_support::Picture;
using workshoptest::TURTLE_WINDOW;
using workshoptest::workshop;

const std::string DRAWING = "REPETE 4 [AV 80 TD 90]{ENTER}CERCLEDROIT 40 14{ENTER}COULEUR 4 TG 30 AV 60{ENTER}";

// A fresh folder for the test's files, made the current one while it lives:
// the workshop writes its pictures there.
class InFolder {
 public:
  explicit InFolder(const std::string& name)
      : folder_(fs::path(TORTEL_BINARY_DIR) / "tests" / "atelier" / name), before_(fs::current_path()) {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    fs::current_path(folder_);
  }
  ~InFolder() { fs::current_path(before_); }
  fs::path operator/(const std::string& name) const { return folder_ / name; }

 private:
  fs::path folder_, before_;
};

// The screen with the pane (all below the turtle window) as the picture shows
// it: the pane has told since that the picture was written, which the picture
// cannot show.
Picture with_pane_of(const Picture& screen, const Picture& picture) {
  Picture expected = screen;
  for (int y = TURTLE_WINDOW.bottom + 1; y < screen.height(); ++y) {
    for (int x = 0; x < screen.width(); ++x) expected.set(x, y, picture.at(x, y));
  }
  return expected;
}

// SAUVESVG's picture, recorded as shapes (--svg: drawing recorded from the
// start) and as whole pixels (recorded from the command on), shows the screen.
TEST(WorkshopSvg, SaveSvgWritesTheScreenAsAPictureThatShowsIt) {
  struct Case {
    const char* name;
    bool record_from_start;
  } const cases[] = {{"svg-shapes", true}, {"svg-pixels", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const InFolder here(c.name);
    std::vector<std::string> options{"--lang", "fr"};
    if (c.record_from_start) options.insert(options.end(), {"--svg", (here / "pictures").string()});
    const auto run = workshop(c.name, DRAWING + "SAUVESVG \"dessin{ENTER}", options);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(run.out.find("Image écrite dans dessin.svg"), std::string::npos) << run.out;
    const std::string svg = (here / "dessin.svg").string();
    ASSERT_TRUE(fs::exists(svg));
    EXPECT_FALSE(fs::exists(here / "dessin.svg.part"));
    EXPECT_TRUE(test_support::well_formed(svg));
    const std::string text = test_support::read_text(svg);
    EXPECT_NE(text.find("<title>ATELIER</title>"), std::string::npos);
    EXPECT_NE(text.find("width=\"640\" height=\"480\""), std::string::npos);
    const Picture screen = run.final_shot();
    EXPECT_TRUE(test_support::shows(svg, with_pane_of(screen, test_support::render_svg(svg))));
    // Recorded from the start, the figures are strokes; from the command on, cells of whole pixels.
    EXPECT_EQ(test_support::occurrences(text, "<g fill=\"none\" stroke=") > 0, c.record_from_start);
  }
}

// Told in the learner's language, and explained by the help.
TEST(WorkshopSvg, ANameWithAFolderIsRefusedInTheLearnersLanguage) {
  const InFolder here("svg-refused");
  const auto fr = workshop("svg-refused-fr", "SAUVESVG \"../x{ENTER}SAUVESVG{ENTER}");
  EXPECT_NE(fr.out.find("SAUVESVG veut un nom de fichier sans dossier : SAUVESVG \"dessin"), std::string::npos)
      << fr.out;
  const auto en = workshop("svg-refused-en", "SAVESVG \"/tmp/x{ENTER}SAVESVG \"drawing.svg{ENTER}HELP SAVESVG{ENTER}",
                           {"--lang", "en"});
  EXPECT_NE(en.out.find("SAUVESVG, SAVESVG \"name"), std::string::npos) << en.out;
  EXPECT_NE(en.out.find("writes the screen's picture to name.svg"), std::string::npos) << en.out;
  EXPECT_NE(en.out.find("SAVESVG wants a file name without a folder: SAVESVG \"drawing"), std::string::npos) << en.out;
  EXPECT_NE(en.out.find("Picture written to drawing.svg"), std::string::npos) << en.out;
  EXPECT_FALSE(fs::exists(fs::path(TORTEL_BINARY_DIR) / "tests" / "atelier" / "x.svg"));
  EXPECT_TRUE(fs::exists(here / "drawing.svg"));
  EXPECT_FALSE(fs::exists(here / "drawing.svg.svg"));
}

// atelier takes the platform's --svg: a picture at every key read and final.svg, showing the screen.
TEST(WorkshopSvg, TheSvgOptionSavesEveryKeyReadAndTheEnd) {
  const InFolder here("svg-option");
  const std::string pictures = (here / "pictures").string();
  const auto run = workshop("svg-option", DRAWING, {"--lang", "fr", "--svg", pictures});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const fs::path last = fs::path(pictures) / "final.svg";
  ASSERT_TRUE(fs::exists(last));
  EXPECT_TRUE(fs::exists(fs::path(pictures) / "0001.svg"));
  EXPECT_TRUE(test_support::well_formed(last.string()));
  EXPECT_TRUE(test_support::shows(last.string(), run.final_shot()));
}

}  // namespace

// Start-up with a driver or font that cannot be registered: one console line
// with the item's name and the error text, exit code 1, nothing else.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/graph.h"
#include "platform/graph/screen.h"
#include "platform/host.h"
#include "turtle/tortel.h"

namespace {

struct Item {
  std::string name;
  std::function<int()> register_it;
};

const Item ITEMS[] = {
    {"CGA", [] { return graph::registerbgidriver(graph::BuiltinDriver::cga); }},
    {"EGA/VGA", [] { return graph::registerbgidriver(graph::BuiltinDriver::egavga); }},
    {"Herc", [] { return graph::registerbgidriver(graph::BuiltinDriver::herc); }},
    {"AT&T", [] { return graph::registerbgidriver(graph::BuiltinDriver::att); }},
    {"PC 3270", [] { return graph::registerbgidriver(graph::BuiltinDriver::pc3270); }},
    {"Gothic", [] { return graph::registerbgifont(graph::BuiltinFont::gothic); }},
    {"SansSerif", [] { return graph::registerbgifont(graph::BuiltinFont::sans_serif); }},
    {"Small", [] { return graph::registerbgifont(graph::BuiltinFont::small); }},
    {"Triplex", [] { return graph::registerbgifont(graph::BuiltinFont::triplex); }},
};

// The error text the graphics service gives when the item fails to register.
std::string registration_error_text(const Item& item) {
  graph::Context context;
  graph::UseContext use(context);
  graph::fail_registration(item.name);
  const int code = item.register_it();
  EXPECT_LT(code, 0) << item.name;
  return graph::grapherrormsg(code);
}

std::string regex_escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

TEST(StartupAbortDeathTest, FailedRegistrationEndsTheProgramWithItsName) {
  for (const Item& item : ITEMS) {
    // Only the failing item's line, on a console that shows both streams; no
    // adapter, so a start-up that went on would add the graphics error line.
    const std::string expected =
        "^" + regex_escaped(item.name + ": " + registration_error_text(item)) + "\n$";
    EXPECT_EXIT(
        {
          dup2(STDERR_FILENO, STDOUT_FILENO);
          host::configure({"--headless", "--speed", "max", "--adapter", "none"});
          graph::fail_registration(item.name);
          tortel::startup();
          std::exit(0);
        },
        testing::ExitedWithCode(1), expected)
        << item.name;
  }
}

}  // namespace

// host.cpp - the public calls of host.h: the options every program understands
// (parsed in options.cpp) and init, which answers --help and --version and
// turns the faults of start-up into messages and exit codes.
#include <algorithm>
#include <filesystem>
#include <iostream>

#include "platform/host.h"
#include "platform/services/lifetime.h"
#include "platform/services/options.h"

namespace host {

void configure(const std::vector<std::string>& args, std::string_view title) {
  // Parses with no own options, so a program's own option is refused here, and the exceptions
  // reach the caller instead of becoming exit codes as in init.
  services::start(services::parse_options(args), title);
}

std::string usage() { return services::usage_text(); }

void init(int argc, char** argv, std::string_view title) { init(argc, argv, title, {}, nullptr); }

void init(int argc, char** argv, std::string_view title, const std::vector<ProgramOption>& own,
          const std::function<void(const ProgramOptionValues&)>& take) {
  const std::vector<std::string> args(argv + std::min(argc, 1), argv + std::max(argc, 1));
  const std::string program = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : std::string(title);
  // Built only when called, by --help or by a usage error, which print the same text to different
  // streams.
  const auto full_usage = [&] {
    std::string text = "Usage: " + program + " [options]\n\n";
    if (!own.empty()) text += "Options of " + program + ":\n" + services::program_usage_text(own) + "\n";
    return text + usage();
  };
  try {
    services::Options options = services::parse_options(args, own);
    // Answered before take and start, so neither option starts the services; with both given, help
    // wins. The words are all parsed first: --help next to an unknown option still ends with code
    // 2.
    if (options.help) {
      std::cout << full_usage();
      std::exit(0);
    }
    if (options.version) {
      std::cout << title << ' ' << TORTEL_VERSION << '\n';
      std::exit(0);
    }
    // Runs inside the try, so a UsageError that take throws also prints the usage and ends with 2.
    // It comes before start, which is given the options by move.
    if (take) take(options.program_values);
    services::start(std::move(options), title);
  } catch (const UsageError& error) {
    std::cerr << program << ": " << error.what() << "\n\n" << full_usage();
    std::exit(2);
  } catch (const NoDisplayError& error) {
    std::cerr << program << ": " << error.what() << '\n';
    std::exit(3);
  } catch (const StartupError& error) {
    std::cerr << program << ": " << error.what() << '\n';
    std::exit(services::EXIT_START_FAILED);
  } catch (const std::exception& error) {
    std::cerr << program << ": " << error.what() << '\n';
    std::exit(1);
  }
}

}  // namespace host

// workshop.cpp - the workshop's loop: keys edit the command line, Enter runs it
// (or opens a definition, or acts on the session), and the session's entries
// are kept so that undo, redo, step back and the help panel can rebuild the
// screen by replaying them unseen from a fresh turtle.
//
// Keys typed while a program runs are kept for the command line, in order;
// Escape among them stops the program before its next turtle command. In a
// window the keyboard is looked at once a millisecond, and at every command
// while the turtle waits (a pause or WAIT); headless only at those, where
// virtual time passes, so that a key script's keys are read where they were
// meant to be and its runs repeat.
#include "atelier/workshop.h"

#include <chrono>
#include <deque>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "atelier/command_line.h"
#include "atelier/help.h"
#include "atelier/lens.h"
#include "atelier/screen.h"
#include "platform/cp437.h"
#include "platform/crt.h"
#include "platform/graph.h"
#include "platform/host.h"
#include "turtle/tortel.h"

namespace atelier {

namespace {

namespace fs = std::filesystem;
using logo::Language;

constexpr std::uint8_t ENTER = 13, ESCAPE = 27, BACKSPACE = 8, TAB = 9, SPACE = 32;
constexpr std::uint8_t CTRL_Y = 25, CTRL_Z = 26;
constexpr std::uint8_t SCAN_F1 = 59, SCAN_F7 = 65, SCAN_F8 = 66, SCAN_F10 = 68, SCAN_UP = 72, SCAN_DOWN = 80,
                       SCAN_LEFT = 75, SCAN_RIGHT = 77, SCAN_HOME = 71, SCAN_END = 79, SCAN_DELETE = 83;
constexpr auto POLL_INTERVAL = std::chrono::milliseconds(1);
constexpr int HELP_PAGE_LINES = 30;
// The title of SAUVESVG's pictures: the program's, as its --svg pictures carry it.
constexpr const char* PICTURE_TITLE = "ATELIER";

// A key as the keyboard gives it: a character, or 0 and a scan code.
struct Key {
  std::uint8_t ch = 0;
  std::uint8_t scan = 0;
};

const char* pick(Language language, const char* french, const char* english) {
  return language == Language::fr ? french : english;
}

// Code page 437 for the screen; a character outside it shows as '?'.
std::string screen_text(std::string_view utf8) {
  std::string out;
  for (std::size_t at = 0; at < utf8.size();) {
    const auto decoded = cp437::decode_utf8(utf8, at);
    const std::size_t length = std::max<std::size_t>(decoded.length, 1);
    try {
      out += cp437::from_utf8(utf8.substr(at, length));
    } catch (const std::invalid_argument&) {
      out += '?';
    }
    at += length;
  }
  return out;
}

// The words of a line, normalised, up to a comment.
std::vector<std::string> words_of(std::string_view utf8) {
  std::vector<std::string> words;
  std::string word;
  const auto flush = [&] {
    if (!word.empty()) words.push_back(logo::normalise(word));
    word.clear();
  };
  for (const char c : utf8) {
    if (c == ';') break;
    if (c == ' ' || c == '\t' || c == '[' || c == ']' || c == '(' || c == ')') {
      flush();
    } else {
      word += c;
    }
  }
  flush();
  return words;
}

// Line n (1-based) of a text.
std::string_view line_of(std::string_view text, int n) {
  for (int line = 1; line < n; ++line) {
    const std::size_t next = text.find('\n');
    if (next == std::string_view::npos) return {};
    text.remove_prefix(next + 1);
  }
  return text.substr(0, text.find('\n'));
}

std::string value_text(const logo::Workspace& workspace, const logo::Value& value, Language language) {
  switch (value.type) {
    case logo::Value::Type::number: return logo::number_text(value.number);
    case logo::Value::Type::boolean: return value.boolean ? pick(language, "VRAI", "TRUE") : pick(language, "FAUX", "FALSE");
    case logo::Value::Type::word: return "\"" + workspace.symbol_name(value.symbol);
    case logo::Value::Type::list: return logo::print_instruction(workspace, *value.list);
    case logo::Value::Type::none: break;
  }
  return "?";
}

// One entry of the session: a text that parsed and ran (or began to).
struct Entry {
  std::string text;               // UTF-8
  std::int64_t stop_after = -1;   // stopped (Escape) after this many turtle commands; -1: ran to its end
};

enum class Ended { ran, parse_failed, failed, stopped, step_back };

}  // namespace

class Workshop;

namespace {

// Sees every turtle command: stops a replayed entry where it was stopped,
// watches for Escape, waits in step mode and feeds the lens.
class Watcher final : public logo::Observer {
 public:
  explicit Watcher(Workshop& workshop) : workshop_(workshop) {}
  bool before(const logo::CommandEvent& event) override;
  void after(const logo::CommandEvent& event) override;
  void print(const std::string& line) override;

  // Starts an entry: stop before command stop_at (-1: never); unseen before command seen_from.
  void begin(std::int64_t stop_at, std::int64_t seen_from, bool replaying) {
    commands_ = 0;
    stop_at_ = stop_at;
    seen_from_ = seen_from;
    replaying_ = replaying;
    step_back_ = false;
    over_depth_ = -1;
  }
  std::int64_t commands() const { return commands_; }
  bool step_back_asked() const { return step_back_; }

 private:
  bool escape_typed(const logo::CommandEvent& event);

  Workshop& workshop_;
  std::int64_t commands_ = 0, stop_at_ = -1, seen_from_ = 0;
  bool replaying_ = false, step_back_ = false;
  std::ptrdiff_t over_depth_ = -1;  // F10: no stop deeper than this
  std::chrono::steady_clock::time_point last_poll_{};
};

}  // namespace

class Workshop {
 public:
  explicit Workshop(const WorkshopOptions& options) : options_(options), language_(options.language), watcher_(*this) {
    if (!options_.history_file.empty()) history_.load(options_.history_file);
  }

  int interactive();
  int watch(const fs::path& file);

  // ---- for the watcher
  bool replaying() const { return replaying_; }
  bool step_mode() const { return step_mode_; }
  void leave_step_mode() {
    step_mode_ = false;
    say(pick(language_, "Pas à pas arrêté.", "Step mode off."));
    draw_frame();
  }
  Lens& lens() { return lens_; }
  std::deque<Key>& typed() { return typed_; }
  // Waits in step mode before a command; the key that answered.
  Key step_wait(const logo::CommandEvent& event);
  void say(const std::string& utf8);

 private:
  // ---- keys
  Key next_key();
  bool key_can_come() const { return !typed_.empty() || host::keys_can_come(); }

  // ---- the screen
  void draw_frame();
  void draw_pane() {
    screen_.pane(prompt(), line_.text(), line_.cursor());
  }
  std::string prompt() const {
    return definition_.empty() ? "? " : screen_text(definition_name_) + "> ";
  }
  void reset_turtle();

  // ---- the session
  void fresh_interpreter();
  // from_file: the text is a file's (CHARGE, --watch), whose errors name their line even in a file of one line.
  Ended execute(const std::string& text, bool from_file = false);
  void run_live(const std::string& text, bool from_file = false);
  void rebuild();
  void report(const logo::Error& error, std::string_view text, bool from_file);
  void submit();
  void enter(const std::string& utf8);
  bool workshop_command(const std::string& utf8);
  void move_last(std::vector<Entry>& from, std::vector<Entry>& to, const char* nothing_fr, const char* nothing_en);
  void undo();
  void redo();
  void show_help();
  void save(const std::string& name);
  void save_picture(const std::string& name);
  // The file of the current folder that SAUVE or SAUVESVG (french, english)
  // writes for a name; nullopt, having said why, for one with a folder or hidden.
  std::optional<fs::path> file_to_write(const std::string& name, const char* french, const char* english);
  void load(const std::string& name);
  void complete_word();
  void toggle_step();
  void toggle_lens();

  WorkshopOptions options_;
  Language language_;
  Screen screen_;
  CommandLine line_;
  History history_;
  Lens lens_;
  std::deque<Key> typed_;
  Watcher watcher_;
  std::unique_ptr<logo::Workspace> workspace_;
  std::unique_ptr<logo::Interpreter> interpreter_;
  std::vector<Entry> entries_, undone_;
  std::vector<std::string> sources_;  // the text each procedure was defined in, by index
  std::string current_text_;          // the entry running
  std::vector<std::string> definition_;  // the lines of an open POUR ... FIN
  std::string definition_name_;
  bool replaying_ = false, step_mode_ = false, quit_ = false;
  friend class Watcher;
  friend class Session;
};

// ---- the watcher ---------------------------------------------------------------------

namespace {

bool Watcher::escape_typed(const logo::CommandEvent& event) {
  const bool waits = tortel::pause > 0 || std::string_view(event.primitive.library) == "delay";
  if (host::headless()) {
    // Only where virtual time passes, so that a script's keys meant for the
    // command line are not read while the program runs.
    if (!waits || !host::keys_can_come()) return false;
  } else {
    const auto time = std::chrono::steady_clock::now();
    if (!waits && time - last_poll_ < POLL_INTERVAL) return false;
    last_poll_ = time;
  }
  bool escape = false;
  while (!escape && host::keys_can_come() && crt::keypressed()) {
    Key key{crt::readkey(), 0};
    if (key.ch == 0) key.scan = crt::readkey();
    if (key.ch == ESCAPE) {
      escape = true;
    } else {
      workshop_.typed().push_back(key);
    }
  }
  return escape;
}

bool Watcher::before(const logo::CommandEvent& event) {
  if (stop_at_ >= 0 && commands_ >= stop_at_) return false;
  if (commands_ == seen_from_ && seen_from_ > 0) host::run_unseen(false);
  const bool seen = !replaying_ && commands_ >= seen_from_;
  if (seen) {
    if (escape_typed(event)) {
      if (!workshop_.step_mode()) return false;
      workshop_.leave_step_mode();
    }
    const auto depth = static_cast<std::ptrdiff_t>(event.stack.size());
    if (workshop_.step_mode() && (over_depth_ < 0 || depth <= over_depth_)) {
      over_depth_ = -1;
      for (;;) {
        const Key key = workshop_.step_wait(event);
        if (key.ch == ESCAPE || (key.ch == 0 && key.scan == SCAN_F8)) {
          workshop_.leave_step_mode();
          break;
        }
        if (key.ch == ENTER || key.ch == SPACE) break;
        if (key.ch == 0 && key.scan == SCAN_F10) {
          over_depth_ = depth;
          break;
        }
        if ((key.ch == BACKSPACE || (key.ch == 0 && key.scan == SCAN_F7)) && commands_ > 0) {
          step_back_ = true;
          return false;
        }
      }
    }
  }
  if (workshop_.lens().on()) workshop_.lens().before(event);
  ++commands_;
  return true;
}

void Watcher::after(const logo::CommandEvent& event) {
  if (!workshop_.lens().on()) return;
  const auto told = workshop_.lens().after(event, !replaying_ && commands_ > seen_from_);
  if (told && !replaying_) workshop_.say(*told);
}

void Watcher::print(const std::string& line) {
  if (!replaying_ && commands_ >= seen_from_) workshop_.say(line);
}

}  // namespace

// ---- keys and the screen -----------------------------------------------------------------

Key Workshop::next_key() {
  if (!typed_.empty()) {
    const Key key = typed_.front();
    typed_.pop_front();
    return key;
  }
  Key key{crt::readkey(), 0};
  if (key.ch == 0) key.scan = crt::readkey();
  return key;
}

void Workshop::say(const std::string& utf8) {
  std::istringstream lines(utf8);
  for (std::string line; std::getline(lines, line);) {
    screen_.log(screen_text(line));
    if (options_.transcript) std::cout << line << '\n';
  }
  if (options_.transcript) std::cout.flush();
}

void Workshop::draw_frame() {
  std::string modes;
  if (step_mode_) modes += pick(language_, "PAS A PAS ", "STEP ");
  if (lens_.on()) modes += pick(language_, "LOUPE ", "LENS ");
  modes += pick(language_, "(FR)", "(EN)");
  screen_.frame(screen_text(pick(language_, "Atelier Tortel", "Tortel Workshop")), screen_text(modes));
}

void Workshop::reset_turtle() {
  tortel::hideturtle();  // before the screen is cleared under it: its image is drawn by exclusive or
  graph::setviewport(0, 0, graph::getmaxx(), graph::getmaxy(), true);
  graph::setbkcolor(graph::BLACK);
  graph::clearviewport();
  tortel::escs(false, false, false);
  draw_frame();
  const Area window = Screen::turtle_window();
  tortel::windturtle(static_cast<std::int16_t>(window.left), static_cast<std::int16_t>(window.top),
                     static_cast<std::int16_t>(window.right), static_cast<std::int16_t>(window.bottom), true);
  graph::setcolor(graph::WHITE);
  tortel::pause = 0;
  tortel::showturtle();
  lens_.restart();
}

Key Workshop::step_wait(const logo::CommandEvent& event) {
  std::vector<std::string> stack;
  for (const logo::Frame& frame : event.stack) {
    const logo::Procedure& procedure = workspace_->procedure(frame.procedure);
    std::string line = procedure.name;
    for (std::size_t i = 0; i < procedure.params.size() && i < frame.locals.size(); ++i) {
      line += " :" + procedure.param_names[i] + " = " + value_text(*workspace_, frame.locals[i].second, language_);
    }
    stack.push_back(screen_text(line));
  }
  if (stack.empty()) stack.push_back(screen_text(pick(language_, "(niveau principal)", "(top level)")));
  std::string_view source = current_text_;
  if (!event.stack.empty()) {
    const auto procedure = static_cast<std::size_t>(event.stack.back().procedure);
    if (procedure < sources_.size()) source = sources_[procedure];
  }
  const std::string line = screen_text(line_of(source, event.where.line));
  // The word at the command's column (columns count characters: one byte each in code page 437).
  const std::size_t from = std::min(line.size(), static_cast<std::size_t>(std::max(event.where.column - 1, 0)));
  std::size_t length = 0;
  while (from + length < line.size() && line[from + length] != ' ' && line[from + length] != '[' &&
         line[from + length] != ']') {
    ++length;
  }
  screen_.step_pane(stack, line, from, length,
                    screen_text(pick(language_, "Espace : un pas  F10 : passe l'appel  F7 : retour  Échap : fin",
                                     "Space: one step  F10: step over  F7: back  Escape: leave")));
  if (!key_can_come()) return Key{ESCAPE, 0};
  return next_key();
}

// ---- the session ---------------------------------------------------------------------------

void Workshop::fresh_interpreter() {
  interpreter_.reset();
  workspace_ = std::make_unique<logo::Workspace>();
  sources_.clear();
  logo::RunOptions run;
  run.max_steps = options_.max_steps;
  run.max_depth = options_.max_depth;
  run.language = language_;
  interpreter_ = std::make_unique<logo::Interpreter>(*workspace_, watcher_, run);
  crt::randomize();  // from the session's seed, so that a replay draws the same numbers
}

Ended Workshop::execute(const std::string& text, bool from_file) {
  const std::size_t known = workspace_->procedure_count();
  const logo::Chunk chunk = logo::parse(*workspace_, text);
  if (!chunk.errors.empty()) {
    if (!replaying_) {
      for (const logo::Error& error : chunk.errors) report(error, text, from_file);
    }
    return Ended::parse_failed;
  }
  sources_.resize(workspace_->procedure_count());
  for (std::size_t i = known; i < sources_.size(); ++i) sources_[i] = text;
  for (const int procedure : chunk.procedures) sources_[static_cast<std::size_t>(procedure)] = text;
  current_text_ = text;
  try {
    interpreter_->run(chunk);
    return Ended::ran;
  } catch (const logo::Error& error) {
    if (!replaying_) report(error, text, from_file);
    return Ended::failed;
  } catch (const logo::Stopped&) {
    return watcher_.step_back_asked() ? Ended::step_back : Ended::stopped;
  }
}

void Workshop::report(const logo::Error& error, std::string_view text, bool from_file) {
  std::string where;
  if ((from_file || text.find('\n') != std::string_view::npos) && error.where().line > 0) {
    where = pick(language_, "ligne ", "line ") + std::to_string(error.where().line) + " : ";
    if (language_ == Language::en) where.replace(where.size() - 3, 3, ": ");
  }
  say(where + error.message(language_));
  if (const std::string chain = error.chain_text(language_); !chain.empty()) say("  " + chain);
}

void Workshop::rebuild() {
  replaying_ = true;
  host::run_unseen(true);
  reset_turtle();
  fresh_interpreter();
  for (const Entry& entry : entries_) {
    watcher_.begin(entry.stop_after, 0, true);
    execute(entry.text);
  }
  host::run_unseen(false);
  replaying_ = false;
}

void Workshop::run_live(const std::string& text, bool from_file) {
  watcher_.begin(-1, 0, false);
  Ended ended = execute(text, from_file);
  while (ended == Ended::step_back) {
    // Back to the screen before the command before: the session replayed, then this entry up to there.
    const std::int64_t target = watcher_.commands() - 1;
    rebuild();
    if (target > 0) host::run_unseen(true);
    watcher_.begin(-1, target, false);
    ended = execute(text, from_file);
    host::run_unseen(false);
  }
  if (ended == Ended::parse_failed) return;
  entries_.push_back({text, ended == Ended::stopped ? watcher_.commands() : -1});
  undone_.clear();
  if (ended == Ended::stopped) say(pick(language_, "Arrêté (Échap).", "Stopped (Escape)."));
  // Stepping, the learner is told when the last step ended the program.
  if (ended == Ended::ran && step_mode_ && watcher_.commands() > 0) say(pick(language_, "Fin du programme.", "Program ended."));
}

// Undo and redo move the last entry from one list to the other and replay the session.
void Workshop::move_last(std::vector<Entry>& from, std::vector<Entry>& to, const char* nothing_fr,
                         const char* nothing_en) {
  if (from.empty()) {
    say(pick(language_, nothing_fr, nothing_en));
    return;
  }
  to.push_back(from.back());
  from.pop_back();
  rebuild();
}

void Workshop::undo() { move_last(entries_, undone_, "Rien à annuler.", "Nothing to undo."); }

void Workshop::redo() { move_last(undone_, entries_, "Rien à refaire.", "Nothing to redo."); }

void Workshop::show_help() {
  tortel::hideturtle();  // not over the panel; the replay after it shows it again
  const std::vector<std::string> lines = help_lines(language_);
  const int pages = static_cast<int>((lines.size() + HELP_PAGE_LINES - 1) / HELP_PAGE_LINES);
  for (int page = 0; page < pages; ++page) {
    std::vector<std::string> shown;
    for (std::size_t k = static_cast<std::size_t>(page) * HELP_PAGE_LINES;
         k < lines.size() && shown.size() < HELP_PAGE_LINES; ++k) {
      shown.push_back(screen_text(lines[k]));
    }
    const std::string footer =
        pick(language_, "Page ", "Page ") + std::to_string(page + 1) + "/" + std::to_string(pages) +
        pick(language_, " - une touche : la suite, Échap : fermer", " - a key: next page, Escape: close");
    screen_.panel(screen_text(pick(language_, "Aide : AIDE nom explique une commande",
                                   "Help: HELP name explains a command")),
                  shown, screen_text(footer));
    if (!key_can_come()) break;
    if (next_key().ch == ESCAPE) break;
  }
  rebuild();  // the drawing under the panel
}

std::optional<fs::path> Workshop::file_to_write(const std::string& name, const char* french, const char* english) {
  if (name.empty() || fs::path(name).has_parent_path() || name.front() == '.') {
    const std::string command = pick(language_, french, english);
    say(command + pick(language_, " veut un nom de fichier sans dossier : ", " wants a file name without a folder: ") +
        command + pick(language_, " \"dessin", " \"drawing"));
    return std::nullopt;
  }
  return name;
}

void Workshop::save(const std::string& name) {
  const auto named = file_to_write(name, "SAUVE", "SAVE");
  if (!named) return;
  fs::path file = *named;
  if (!file.has_extension()) file += ".logo";
  std::string program;
  for (const Entry& entry : entries_) program += entry.text + "\n";
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << program;
  out.close();
  if (!out) {
    say(pick(language_, "Impossible d'écrire ", "Cannot write ") + file.string());
    return;
  }
  host::offer_file(file.string());
  say(pick(language_, "Séance écrite dans ", "Session written to ") + file.string());
}

// The screen as it is, turtle and pane included, as an SVG picture of its
// drawing. Written under a partial name and renamed once whole, so that a
// failure leaves an earlier picture of that name as it was. In the page, the
// browser downloads it.
void Workshop::save_picture(const std::string& name) {
  const auto named = file_to_write(name, "SAUVESVG", "SAVESVG");
  if (!named) return;
  fs::path file = *named;
  if (file.extension() != ".svg") file += ".svg";
  const fs::path partial = file.string() + ".part";
  const bool written = graph::writesvg(partial.string(), PICTURE_TITLE);
  std::error_code error;
  if (written) fs::rename(partial, file, error);
  if (!written || error) {
    fs::remove(partial, error);
    say(pick(language_, "Impossible d'écrire ", "Cannot write ") + file.string());
    return;
  }
  host::offer_file(file.string());
  say(pick(language_, "Image écrite dans ", "Picture written to ") + file.string());
}

void Workshop::load(const std::string& name) {
  fs::path file(name);
  if (!fs::exists(file) && !file.has_extension()) file += ".logo";
  std::ifstream in(file, std::ios::binary);
  if (name.empty() || !in) {
    say(pick(language_, "Impossible de lire ", "Cannot read ") + (name.empty() ? std::string("\"\"") : file.string()));
    return;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::string program = text.str();
  if (program.size() > logo::MAX_PROGRAM_BYTES) {
    say(pick(language_, "Fichier trop long : ", "File too long: ") + file.string());
    return;
  }
  while (!program.empty() && (program.back() == '\n' || program.back() == '\r')) program.pop_back();
  run_live(program, true);
}

namespace {

// Names the workshop completes: every primitive's, the workshop's own, the procedures'.
std::vector<std::string> completion_names(const logo::Workspace& workspace) {
  std::vector<std::string> names;
  for (const logo::Primitive& p : logo::primitives()) {
    for (const char* name : {p.fr_long, p.fr_short, p.en_long, p.en_short, p.library, p.library_short}) {
      if (*name != '\0') names.emplace_back(name);
    }
  }
  for (const char* name : {"POUR", "FIN", "TO", "END"}) names.emplace_back(name);
  for (const WorkshopWord& word : WORKSHOP_WORDS) {
    names.emplace_back(word.french);
    names.emplace_back(word.english);
  }
  for (std::size_t i = 0; i < workspace.procedure_count(); ++i) {
    const logo::Procedure& procedure = workspace.procedure(static_cast<int>(i));
    if (procedure.defined) names.push_back(screen_text(procedure.name));
  }
  return names;
}

}  // namespace

void Workshop::complete_word() {
  const Completion completion = complete(line_.text(), line_.cursor(), completion_names(*workspace_));
  std::string text = completion.text;
  const std::size_t cursor = completion.cursor;
  line_.set(text);
  while (line_.cursor() > cursor) line_.left();
  if (completion.candidates.size() > 1) {
    std::string list;
    for (const std::string& name : completion.candidates) {
      if (!list.empty()) list += ' ';
      list += cp437::to_utf8(name);
    }
    say(list);
  }
}

void Workshop::toggle_step() {
  step_mode_ = !step_mode_;
  say(step_mode_ ? pick(language_, "Pas à pas : une touche avant chaque commande de la tortue.",
                        "Step mode: a key before every turtle command.")
                 : pick(language_, "Pas à pas arrêté.", "Step mode off."));
  draw_frame();
}

void Workshop::toggle_lens() {
  if (lens_.on()) {
    lens_.turn_off();
    say(pick(language_, "Loupe arrêtée.", "Lens off."));
  } else {
    lens_.turn_on(language_);
    say(pick(language_, "Loupe : le chemin idéal en cyan, l'écart après chaque pas.",
             "Lens: the ideal path in cyan, the drift after every move."));
  }
  draw_frame();
}

namespace {

// The argument of a workshop command: its second word as written, without a leading quote.
std::string argument_of(const std::string& utf8) {
  std::istringstream words(utf8);
  std::string first, second;
  words >> first >> second;
  if (!second.empty() && second.front() == '"') second.erase(0, 1);
  return second;
}

}  // namespace

bool Workshop::workshop_command(const std::string& utf8) {
  const std::vector<std::string> words = words_of(utf8);
  if (words.empty()) return false;
  const auto command = find_workshop_command(words.front());
  if (!command) return false;
  // Only the help, the language, saving and loading take an argument.
  const bool takes = *command == WorkshopCommand::help || *command == WorkshopCommand::language ||
                     *command == WorkshopCommand::save || *command == WorkshopCommand::save_svg ||
                     *command == WorkshopCommand::load;
  if (words.size() > (takes ? 2u : 1u)) return false;
  const std::string argument = argument_of(utf8);
  switch (*command) {
    case WorkshopCommand::undo: undo(); break;
    case WorkshopCommand::redo: redo(); break;
    case WorkshopCommand::help:
      if (argument.empty()) {
        show_help();
      } else if (const auto lines = explain(argument, language_)) {
        for (const std::string& line : *lines) say(line);
      } else {
        say(argument + pick(language_, " : commande inconnue.", ": unknown command."));
      }
      break;
    case WorkshopCommand::language: {
      const std::string key = logo::normalise(argument);
      if (key != "FR" && key != "EN") {
        say(pick(language_, "LANGUE FR ou LANGUE EN", "LANGUAGE FR or LANGUAGE EN"));
        break;
      }
      language_ = key == "FR" ? Language::fr : Language::en;
      rebuild();  // the frame's title, and the interpreter's words for TRUE and FALSE
      say(pick(language_, "Messages en français.", "Messages in English."));
      break;
    }
    case WorkshopCommand::save: save(argument); break;
    case WorkshopCommand::save_svg: save_picture(argument); break;
    case WorkshopCommand::load: load(argument); break;
    case WorkshopCommand::step: toggle_step(); break;
    case WorkshopCommand::lens: toggle_lens(); break;
    case WorkshopCommand::quit: quit_ = true; break;
  }
  return true;
}

// A line entered: part of a definition, a workshop command, or a program.
void Workshop::enter(const std::string& utf8) {
  const std::vector<std::string> words = words_of(utf8);
  const auto has_end = [&] {
    return std::any_of(words.begin(), words.end(), [](const std::string& w) { return w == "FIN" || w == "END"; });
  };
  if (!definition_.empty()) {
    definition_.push_back(utf8);
    if (!has_end()) return;
    std::string text;
    for (const std::string& line : definition_) {
      if (!text.empty()) text += '\n';
      text += line;
    }
    definition_.clear();
    run_live(text);
    return;
  }
  if (!words.empty() && (words.front() == "POUR" || words.front() == "TO") && !has_end()) {
    definition_.push_back(utf8);
    std::istringstream written(utf8);
    std::string to;
    written >> to >> definition_name_;
    if (definition_name_.empty()) definition_name_ = to;
    return;
  }
  if (workshop_command(utf8)) return;
  if (!words.empty()) run_live(utf8);
}

void Workshop::submit() {
  const std::string line = line_.text();
  say(cp437::to_utf8(prompt() + line));
  history_.add(line);
  if (!options_.history_file.empty() && !history_.save(options_.history_file)) {
    std::cerr << "atelier: " << pick(language_, "impossible d'écrire ", "cannot write ")
              << options_.history_file.string() << '\n';
    options_.history_file.clear();  // told once
  }
  line_.set("");
  draw_pane();
  enter(cp437::to_utf8(line));
}

int Workshop::interactive() {
  reset_turtle();
  fresh_interpreter();
  say(pick(language_, "Tapez une commande, par exemple REPETE 4 [AV 50 TD 90], puis Entrée. F1 : l'aide.",
           "Type a command, for example REPEAT 4 [FD 50 RT 90], then Enter. F1: help."));
  while (!quit_) {
    draw_pane();
    if (!key_can_come()) break;
    const Key key = next_key();
    if (key.ch == 0) {
      switch (key.scan) {
        case SCAN_LEFT: line_.left(); break;
        case SCAN_RIGHT: line_.right(); break;
        case SCAN_HOME: line_.home(); break;
        case SCAN_END: line_.end(); break;
        case SCAN_DELETE: line_.erase(); break;
        case SCAN_UP: line_.set(history_.up(line_.text())); break;
        case SCAN_DOWN: line_.set(history_.down()); break;
        case SCAN_F1: show_help(); break;
        case SCAN_F8: toggle_step(); break;
        default: break;
      }
      continue;
    }
    switch (key.ch) {
      case ENTER: submit(); break;
      case BACKSPACE: line_.backspace(); break;
      case TAB: complete_word(); break;
      case CTRL_Z: undo(); break;
      case CTRL_Y: redo(); break;
      case ESCAPE:
        // Escape at the command line forgets the line, or the open definition.
        if (line_.text().empty() && !definition_.empty()) {
          definition_.clear();
          say(pick(language_, "Définition abandonnée.", "Definition dropped."));
        }
        line_.set("");
        history_.add("");  // a blank line is not kept, and ends the walk through the history
        break;
      default:
        if (key.ch >= SPACE && key.ch != 127) line_.insert(static_cast<char>(key.ch));
        break;
    }
  }
  return 0;
}

int Workshop::watch(const fs::path& file) {
  const auto read = [&](std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
    return true;
  };
  std::string text;
  if (!read(text)) {
    std::cerr << "atelier: " << pick(language_, "impossible de lire ", "cannot read ") << file.string() << '\n';
    return 1;
  }
  std::error_code error;
  for (;;) {
    const auto written = fs::last_write_time(file, error);
    entries_.clear();
    reset_turtle();
    fresh_interpreter();
    screen_.log(screen_text(file.string()));
    draw_pane();
    run_live(text, true);
    screen_.pane(screen_text(pick(language_, "Échap : fin ; le fichier est surveillé ",
                                  "Escape: end; watching the file ")),
                 "", 0, false);
    // Waits for the file to change (looked at 4 times a second) or for Escape.
    for (;;) {
      if (!key_can_come()) return 0;
      if (crt::keypressed() || !typed_.empty()) {
        if (next_key().ch == ESCAPE) return 0;
      }
      crt::delay(250);
      if (fs::last_write_time(file, error) != written && read(text)) break;
    }
  }
}

Session::Session(const WorkshopOptions& options) : workshop_(std::make_unique<Workshop>(options)) {
  workshop_->reset_turtle();
  workshop_->fresh_interpreter();
}

Session::~Session() = default;

void Session::enter(const std::string& line) {
  workshop_->line_.set(screen_text(line));
  workshop_->submit();
}

void Session::undo() { workshop_->undo(); }

void Session::redo() { workshop_->redo(); }

int run_workshop(const WorkshopOptions& options) {
  Workshop workshop(options);
  return workshop.interactive();
}

int watch_file(const WorkshopOptions& options, const std::filesystem::path& file) {
  Workshop workshop(options);
  return workshop.watch(file);
}

}  // namespace atelier

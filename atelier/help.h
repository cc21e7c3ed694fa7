// help.h - the workshop's help: one line for every command of the language and
// of the workshop, in French or English, and a command explained with an example.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "lang/logo.h"

namespace atelier {

// The workshop's own commands, typed alone on a line (with a name or word after
// LANGUAGE, SAVE, SAVESVG, LOAD and HELP): they act on the session, not the turtle.
enum class WorkshopCommand { undo, redo, help, language, save, save_svg, load, step, lens, quit };
struct WorkshopWord {
  WorkshopCommand command;
  const char* french;
  const char* english;
};
inline constexpr WorkshopWord WORKSHOP_WORDS[] = {
    {WorkshopCommand::undo, "ANNULE", "UNDO"},       {WorkshopCommand::redo, "REFAIS", "REDO"},
    {WorkshopCommand::help, "AIDE", "HELP"},         {WorkshopCommand::language, "LANGUE", "LANGUAGE"},
    {WorkshopCommand::save, "SAUVE", "SAVE"},        {WorkshopCommand::save_svg, "SAUVESVG", "SAVESVG"},
    {WorkshopCommand::load, "CHARGE", "LOAD"},
    {WorkshopCommand::step, "PASAPAS", "STEP"},      {WorkshopCommand::lens, "LOUPE", "LENS"},
    {WorkshopCommand::quit, "QUITTE", "QUIT"},
};
// The workshop command of a normalised word, if it is one.
std::optional<WorkshopCommand> find_workshop_command(const std::string& key);

// The help's lines (UTF-8): the language's commands, then the workshop's own
// and its keys, one per line, for the panel to show page by page.
std::vector<std::string> help_lines(logo::Language language);

// One command explained (any of its names, any case, with or without accents):
// its names, what it does and an example; nullopt for an unknown name.
std::optional<std::vector<std::string>> explain(const std::string& name, logo::Language language);

}  // namespace atelier

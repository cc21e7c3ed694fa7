// help.cpp - the help's texts: every command of the language with its inputs
// and what it does, in French and in English, with an example of its use.
#include "atelier/help.h"

#include <cstring>
#include <string_view>

namespace atelier {

namespace {

// A row holds the texts alone; the command's other names come from logo::primitives(), found
// through name. The texts are UTF-8, and an empty inputs string means that the command takes none.
struct Explanation {
  const char* name;  // any of the command's names
  const char* inputs_fr;
  const char* inputs_en;
  const char* what_fr;
  const char* what_en;
  const char* example_fr;
  const char* example_en;
};

// help_lines() prints the rows in this order. A name must be one that find_primitive() knows,
// because help_lines() uses the index it returns without testing it. The examples are shown as
// they stand, so they have to be written with the words of their own language.
constexpr Explanation EXPLANATIONS[] = {
    {"FORWARD", "n", "n", "avance de n pas", "moves n steps forward", "AV 50", "FD 50"},
    {"BACK", "n", "n", "recule de n pas", "moves n steps back", "RE 50", "BK 50"},
    {"RIGHT", "n", "n", "tourne de n degrés à droite", "turns n degrees right", "TD 90", "RT 90"},
    {"LEFT", "n", "n", "tourne de n degrés à gauche", "turns n degrees left", "TG 90", "LT 90"},
    {"PENUP", "", "", "lève le crayon : plus de trait", "lifts the pen: no more lines", "LC AV 20 BC", "PU FD 20 PD"},
    {"PENDOWN", "", "", "baisse le crayon : la tortue trace", "puts the pen down: the turtle draws", "BC",
     "PD"},
    {"HIDETURTLE", "", "", "cache la tortue", "hides the turtle", "CT", "HT"},
    {"SHOWTURTLE", "", "", "montre la tortue", "shows the turtle", "MT", "ST"},
    {"HOME", "", "", "ramène la tortue au centre, cap 0", "brings the turtle to the centre, heading 0",
     "ORIGINE", "HOME"},
    {"CLEARSCREEN", "", "", "efface la fenêtre de la tortue", "clears the turtle's window", "VE", "CS"},
    {"SETHEADING", "cap", "heading", "fixe le cap (0 en haut, 90 à droite)", "sets the heading (0 up, 90 right)",
     "FIXECAP 45", "SETH 45"},
    {"SETPOS", "[x y]", "[x y]", "va au point (x, y) de la fenêtre", "goes to the point (x, y) of the window",
     "FIXEPOS [100 50]", "SETPOS [100 50]"},
    {"setposxyh", "x y cap", "x y heading", "va en (x, y) avec ce cap", "goes to (x, y) with that heading",
     "setposxyh 100 50 90", "setposxyh 100 50 90"},
    {"SETCOLOR", "c", "c", "couleur du crayon, 0 à 15 ou un nom", "the pen's colour, 0 to 15 or a name",
     "COULEUR \"rouge", "SETCOLOR \"red"},
    {"ARCRIGHT", "angle rayon c", "angle radius c", "arc de cercle à droite", "an arc to the right",
     "ARCDROIT 90 50 14", "ARCRIGHT 90 50 14"},
    {"ARCLEFT", "angle rayon c", "angle radius c", "arc de cercle à gauche", "an arc to the left",
     "ARCGAUCHE 90 50 14", "ARCLEFT 90 50 14"},
    {"CIRCLERIGHT", "rayon c", "radius c", "cercle à droite de la tortue", "a circle on the turtle's right",
     "CERCLEDROIT 40 12", "CIRCLERIGHT 40 12"},
    {"CIRCLELEFT", "rayon c", "radius c", "cercle à gauche de la tortue", "a circle on the turtle's left",
     "CERCLEGAUCHE 40 12", "CIRCLELEFT 40 12"},
    {"POLYRIGHT", "côtés long. c", "sides length c", "polygone régulier, en tournant à droite",
     "a regular polygon, turning right", "POLYDROIT 5 60 14", "POLYRIGHT 5 60 14"},
    {"POLYLEFT", "côtés long. c", "sides length c", "polygone régulier, en tournant à gauche",
     "a regular polygon, turning left", "POLYGAUCHE 5 60 14", "POLYLEFT 5 60 14"},
    {"ELLIPSEUPLEFT", "angle rx ry c", "angle rx ry c", "ellipse, en haut à gauche", "an ellipse, up and left",
     "ELLIPSEHAUTGAUCHE 360 60 30 11", "ELLIPSEUPLEFT 360 60 30 11"},
    {"ELLIPSEUPRIGHT", "angle rx ry c", "angle rx ry c", "ellipse, en haut à droite", "an ellipse, up and right",
     "ELLIPSEHAUTDROITE 360 60 30 11", "ELLIPSEUPRIGHT 360 60 30 11"},
    {"ELLIPSEDOWNLEFT", "angle rx ry c", "angle rx ry c", "ellipse, en bas à gauche", "an ellipse, down and left",
     "ELLIPSEBASGAUCHE 360 60 30 11", "ELLIPSEDOWNLEFT 360 60 30 11"},
    {"ELLIPSEDOWNRIGHT", "angle rx ry c", "angle rx ry c", "ellipse, en bas à droite",
     "an ellipse, down and right", "ELLIPSEBASDROITE 360 60 30 11", "ELLIPSEDOWNRIGHT 360 60 30 11"},
    {"ELLIPSERIGHT", "angle rx ry c", "angle rx ry c", "ellipse à droite", "an ellipse to the right",
     "ELLIPSEDROITE 360 60 30 11", "ELLIPSERIGHT 360 60 30 11"},
    {"ELLIPSELEFT", "angle rx ry c", "angle rx ry c", "ellipse à gauche", "an ellipse to the left",
     "ELLIPSEGAUCHE 360 60 30 11", "ELLIPSELEFT 360 60 30 11"},
    {"FILL", "c bord", "c border", "remplit autour de la tortue jusqu'au bord", "fills around the turtle up to the border",
     "REMPLIS 14 15", "FILL 14 15"},
    {"paint", "c bord motif", "c border pattern", "remplit avec un motif (0 à 12)", "fills with a pattern (0 to 12)",
     "paint 14 15 1", "paint 14 15 1"},
    {"SLOWNESS", "ms", "ms", "attente après chaque pas et virage", "a wait after every move and turn",
     "LENTEUR 100", "SLOWNESS 100"},
    {"WAIT", "ms", "ms", "attend ms millisecondes", "waits ms milliseconds", "ATTENDS 500", "WAIT 500"},
    {"WINDOW", "x1 y1 x2 y2", "x1 y1 x2 y2", "nouvelle fenêtre de la tortue (écran)",
     "a new turtle window (screen pixels)", "FENETRE 100 100 400 300", "WINDOW 100 100 400 300"},
    {"windturtle", "x1 y1 x2 y2 clôt", "x1 y1 x2 y2 fence", "fenêtre, coupée au bord ou non",
     "a window, clipped at its edges or not", "windturtle 100 100 400 300 1", "windturtle 100 100 400 300 1"},
    {"CONSTRUCTION", "fin début coord", "end start coord", "montre la construction des arcs",
     "shows how arcs are built", "CONSTRUCTION 1 1 1", "CONSTRUCTION 1 1 1"},
    {"TURTLEINFO", "", "", "le tableau de l'état de la tortue", "the panel of the turtle's state", "INFOTORTUE",
     "TURTLEINFO"},
    {"PRINT", "valeur", "value", "écrit une valeur dans le cadre", "writes a value in the pane", "ECRIS 2 * 21",
     "PRINT 2 * 21"},
    {"XCOR", "", "", "l'abscisse de la tortue", "the turtle's x", "ECRIS POSX", "PRINT XCOR"},
    {"YCOR", "", "", "l'ordonnée de la tortue", "the turtle's y", "ECRIS POSY", "PRINT YCOR"},
    {"HEADING", "", "", "le cap de la tortue", "the turtle's heading", "ECRIS CAP", "PRINT HEADING"},
    {"ROUND", "x", "x", "x arrondi (moitiés loin de zéro)", "x rounded (halves away from zero)",
     "ECRIS ARRONDI 2.5", "PRINT ROUND 2.5"},
    {"SQRT", "x", "x", "racine carrée de x", "the square root of x", "ECRIS RACINE 2", "PRINT SQRT 2"},
    {"SIN", "a", "a", "sinus de a degrés", "the sine of a degrees", "ECRIS SIN 30", "PRINT SIN 30"},
    {"COS", "a", "a", "cosinus de a degrés", "the cosine of a degrees", "ECRIS COS 60", "PRINT COS 60"},
    {"ABS", "x", "x", "valeur absolue de x", "the absolute value of x", "ECRIS ABS -3", "PRINT ABS -3"},
    {"REMAINDER", "a b", "a b", "reste de a divisé par b", "the remainder of a divided by b", "ECRIS RESTE 7 3",
     "PRINT REMAINDER 7 3"},
    {"RANDOM", "n", "n", "un nombre entier de 0 à n - 1", "a whole number from 0 to n - 1", "AV HASARD 100",
     "FD RANDOM 100"},
    {"REPCOUNT", "", "", "le tour de la répétition en cours", "the round of the current repeat",
     "REPETE 3 [ECRIS COMPTEUR]", "REPEAT 3 [PRINT REPCOUNT]"},
    {"TRUE", "", "", "la valeur vraie", "the true value", "ECRIS VRAI", "PRINT TRUE"},
    {"FALSE", "", "", "la valeur fausse", "the false value", "ECRIS FAUX", "PRINT FALSE"},
    {"REPEAT", "n [...]", "n [...]", "répète n fois la liste", "repeats the list n times",
     "REPETE 4 [AV 50 TD 90]", "REPEAT 4 [FD 50 RT 90]"},
    {"IF", "cond [...]", "cond [...]", "fait la liste si la condition est vraie", "runs the list if the condition holds",
     "SI CAP = 0 [TD 90]", "IF HEADING = 0 [RT 90]"},
    {"IFELSE", "cond [...] [...]", "cond [...] [...]", "la première liste si vrai, sinon la seconde",
     "the first list if true, else the second", "SISINON POSX > 0 [TG 90] [TD 90]",
     "IFELSE XCOR > 0 [LT 90] [RT 90]"},
    {"WHILE", "[cond] [...]", "[cond] [...]", "fait la liste tant que la condition est vraie",
     "runs the list while the condition holds", "TANTQUE [CAP < 180] [TD 10]", "WHILE [HEADING < 180] [RT 10]"},
    {"STOP", "", "", "quitte la procédure en cours", "leaves the current procedure", "SI :L < 5 [STOP]",
     "IF :L < 5 [STOP]"},
    {"OUTPUT", "valeur", "value", "quitte la procédure en donnant une valeur", "leaves the procedure with a value",
     "POUR DOUBLE :X RETOURNE 2 * :X FIN", "TO DOUBLE :X OUTPUT 2 * :X END"},
    {"MAKE", "\"nom valeur", "\"name value", "donne une valeur à une variable", "gives a variable a value",
     "DONNE \"L 100", "MAKE \"L 100"},
    {"LOCAL", "\"nom", "\"name", "une variable propre à la procédure", "a variable of the procedure's own",
     "LOCALE \"X", "LOCAL \"X"},
};

// Tied to its command by the enum value, not by a word: the words typed are in WORKSHOP_WORDS.
// There is no example field, which is why explain() answers with one line for a workshop command
// and two for a command of the language.
struct WorkshopExplanation {
  WorkshopCommand command;
  const char* inputs_fr;
  const char* inputs_en;
  const char* what_fr;
  const char* what_en;
};

// The order of these rows does not show, since help_lines() follows WORKSHOP_WORDS. A new command
// needs a row here as well as a word there: without the row, help_lines() leaves it out and
// explain() goes on to look for a primitive of that name.
constexpr WorkshopExplanation WORKSHOP_EXPLANATIONS[] = {
    {WorkshopCommand::undo, "", "", "défait la dernière commande (Ctrl+Z)", "undoes the last command (Ctrl+Z)"},
    {WorkshopCommand::redo, "", "", "refait la commande défaite (Ctrl+Y)", "redoes the undone command (Ctrl+Y)"},
    {WorkshopCommand::help, "[nom]", "[name]", "cette aide (F1), ou une commande", "this help (F1), or one command"},
    {WorkshopCommand::language, "FR|EN", "FR|EN", "la langue des messages", "the language of the messages"},
    {WorkshopCommand::save, "\"nom", "\"name", "écrit la séance dans nom.logo", "writes the session to name.logo"},
    {WorkshopCommand::save_svg, "\"nom", "\"name", "écrit l'image de l'écran dans nom.svg",
     "writes the screen's picture to name.svg"},
    {WorkshopCommand::load, "\"nom", "\"name", "lit et exécute nom.logo", "reads and runs name.logo"},
    {WorkshopCommand::step, "", "", "pas à pas, avant chaque commande (F8)", "step by step, before each command (F8)"},
    {WorkshopCommand::lens, "", "", "la loupe : chemin idéal et écart", "the lens: the ideal path and the drift"},
    {WorkshopCommand::quit, "", "", "quitte l'atelier", "leaves the workshop"},
};

// A language other than French gets the English text. The pointer returned is one of the two
// passed in; nothing is copied.
const char* pick(logo::Language language, const char* french, const char* english) {
  return language == logo::Language::fr ? french : english;
}

// "AVANCE, AV (FORWARD, FD)": the language's names first, then the others.
std::string names_text(const logo::Primitive& p, logo::Language language) {
  const bool fr = language == logo::Language::fr;
  std::string text;
  // Skips a name the command does not have, so that no stray comma appears, and puts the separator
  // before each name but the first.
  const auto add = [&](const char* name) {
    if (*name == '\0') return;
    if (!text.empty()) text += ", ";
    text += name;
  };
  add(fr ? p.fr_long : p.en_long);
  add(fr ? p.fr_short : p.en_short);
  // A command without a name in this language is shown under its library names. Those do not
  // depend on the language, so both languages may then give the same text, a case explain() tests
  // for.
  if (text.empty()) {
    add(p.library);
    add(p.library_short);
  }
  return text;
}

// Builds one line in two columns: names and inputs to the left, the description to the right.
// help_lines() and explain() both use it, so their columns agree.
std::string line_of(const std::string& names, const char* inputs, const char* what) {
  std::string head = names;
  if (*inputs != '\0') head.append(" ").append(inputs);
  // Padded to a column in characters (accents are two bytes in UTF-8).
  std::size_t width = 0;
  // Counts the bytes that begin a character. In UTF-8 a continuation byte has 10 as its top bits:
  // é is C3 A9, where C3 masks to C0 and counts 1, and A9 masks to 80 and counts 0.
  for (char byte : head) width += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  // Fills up to 30 characters, and the next line adds one more space, so the description starts
  // after 31. UNDO gets 26 spaces here and 1 there. From 30 characters on, the two columns are
  // kept apart by two spaces; the test also keeps the unsigned subtraction from wrapping round.
  head.append(width < 30 ? 30 - width : 1, ' ');
  return head + " " + what;
}

// Finds the row by comparing primitive indices, not spellings, so a row filed under FORWARD also
// serves someone who typed AV or FD. The pointer leads into the constant table and stays valid.
// Null means that the primitive has no row, which explain() reports as an unknown name.
const Explanation* explanation_of(int primitive) {
  for (const Explanation& e : EXPLANATIONS) {
    if (logo::find_primitive(logo::normalise(e.name)) == primitive) return &e;
  }
  return nullptr;
}

}  // namespace

// Compares exactly, so the caller must pass a word already normalised, as explain() does. The
// French and the English word are both accepted whatever the language of the messages.
std::optional<WorkshopCommand> find_workshop_command(const std::string& key) {
  for (const WorkshopWord& word : WORKSHOP_WORDS) {
    if (key == word.french || key == word.english) return word.command;
  }
  return std::nullopt;
}

// The order of the lines is the order on the panel: the language's commands, the way to define a
// procedure, the workshop's commands, then the keys. Empty strings make the blank lines between
// the parts.
std::vector<std::string> help_lines(logo::Language language) {
  std::vector<std::string> lines;
  for (const Explanation& e : EXPLANATIONS) {
    // The row's name is turned into an index to reach the primitive's full set of names, of which
    // names_text() shows those of the chosen language.
    const int index = logo::find_primitive(logo::normalise(e.name));
    lines.push_back(line_of(names_text(logo::primitives()[static_cast<std::size_t>(index)], language),
                            pick(language, e.inputs_fr, e.inputs_en), pick(language, e.what_fr, e.what_en)));
  }
  // Defining a procedure has no row in the table, so its line is written by hand. The spaces bring
  // the description to the column line_of() uses: 19 characters and 12 spaces in French, 18 and 13
  // in English, 31 in both. Changing the text means counting again.
  lines.push_back(pick(language, "POUR nom :a ... FIN            une procédure, sur plusieurs lignes",
                       "TO name :a ... END             a procedure, over several lines"));
  lines.emplace_back("");
  lines.push_back(pick(language, "L'atelier :", "The workshop:"));
  for (const WorkshopWord& word : WORKSHOP_WORDS) {
    // Joins the two tables on the command: the word comes from the outer one, the texts from the
    // inner one. A second row for the same command would print a second line.
    for (const WorkshopExplanation& e : WORKSHOP_EXPLANATIONS) {
      if (e.command != word.command) continue;
      // Shows the word of the chosen language alone, where explain() gives both.
      lines.push_back(line_of(pick(language, word.french, word.english), pick(language, e.inputs_fr, e.inputs_en),
                              pick(language, e.what_fr, e.what_en)));
    }
  }
  lines.emplace_back("");
  // The description of the keys is one sentence cut over four lines, so these pushes must stay
  // together and in this order.
  lines.push_back(pick(language, "Touches : Entrée exécute, Tab complète un nom, Haut/Bas l'historique,",
                       "Keys: Enter runs, Tab completes a name, Up/Down the history,"));
  lines.push_back(pick(language, "Échap arrête le programme, F1 l'aide, F8 pas à pas ;",
                       "Escape stops the program, F1 help, F8 step mode;"));
  lines.push_back(pick(language, "pas à pas : Espace ou Entrée un pas, F10 passe un appel,",
                       "step mode: Space or Enter one step, F10 steps over a call,"));
  lines.push_back(pick(language, "F7 ou Retour arrière revient d'un pas, Échap quitte le pas à pas.",
                       "F7 or Backspace steps back, Escape leaves step mode."));
  return lines;
}

// Tries the workshop's words first, then the language's commands. The name is normalised once, and
// the same key serves both searches.
std::optional<std::vector<std::string>> explain(const std::string& name, logo::Language language) {
  const std::string key = logo::normalise(name);
  // A word that the workshop and the language shared would be explained as the workshop's.
  if (const auto command = find_workshop_command(key)) {
    for (const WorkshopWord& word : WORKSHOP_WORDS) {
      if (word.command != *command) continue;
      for (const WorkshopExplanation& e : WORKSHOP_EXPLANATIONS) {
        if (e.command == *command) {
          // Gives the French word first whatever the language, as in "ANNULE, UNDO"; the inputs
          // and the description do follow the language.
          return std::vector<std::string>{line_of(std::string(word.french) + ", " + word.english,
                                                  pick(language, e.inputs_fr, e.inputs_en),
                                                  pick(language, e.what_fr, e.what_en))};
        }
      }
    }
  }
  const int index = logo::find_primitive(key);
  // A negative index stands for an unknown name. It is tested here, before the index is used to
  // reach into primitives() below.
  const Explanation* e = index < 0 ? nullptr : explanation_of(index);
  if (e == nullptr) return std::nullopt;
  const logo::Primitive& p = logo::primitives()[static_cast<std::size_t>(index)];
  const logo::Language other = language == logo::Language::fr ? logo::Language::en : logo::Language::fr;
  std::string names = names_text(p, language);
  const std::string others = names_text(p, other);
  // The other language's names go in brackets: "AVANCE, AV" becomes "AVANCE, AV (FORWARD, FD)".
  // When both languages give the same text, the brackets would only repeat it.
  if (others != names) names += " (" + others + ")";
  // Adds the library's name unless it can already be read in the text. The search minds case:
  // forwrd is not found in "AVANCE, AV (FORWARD, FD)" and is added, while a command shown under
  // its library name does not get it twice.
  if (*p.library != '\0' && names.find(p.library) == std::string::npos) names += ", " + std::string(p.library);
  // Two lines: the command, then its example set in by two spaces. With names from both languages
  // the left column often passes 30 characters, and the description then follows after two spaces
  // instead of at the common column.
  return std::vector<std::string>{line_of(names, pick(language, e->inputs_fr, e->inputs_en),
                                          pick(language, e->what_fr, e->what_en)),
                                  std::string(pick(language, "  exemple : ", "  example: ")) +
                                      pick(language, e->example_fr, e->example_en)};
}

}  // namespace atelier

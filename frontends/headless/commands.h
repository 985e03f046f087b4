#pragma once
#include <array>
#include <string>
#include <string_view>

namespace estrellas::headless {

// One command a script can give the headless driver.
struct Command {
  std::string_view name;
  std::string_view arguments;  // as the reader writes them, "" when it takes none
  std::string_view meaning;    // one sentence, Markdown as in the README's table
};

// Every command of the headless driver: the session runs these, `help` prints them and the
// README's table of commands is this table (tests/frontends checks it).
inline constexpr std::array kCommands{
    Command{"tap", "NAME", "a real press at the centre of the named object (fails if nothing reachable is there)"},
    Command{"press", "OPERATION [TEXT]", "a real press on a reachable control bound to that operation (and text)"},
    Command{"back", "", "what Esc does"},
    Command{"key", "KEY",
            "a key: `TAB`, `SHIFT+TAB`, `UP`, `DOWN`, `LEFT`, `RIGHT`, `ENTER`, `SPACE`, `ESC`, `BACKSPACE`, `1`–`4`, "
            "`A`–`D` (fails when it does nothing)"},
    Command{"focused", "", "prints the control the keyboard focus is on (`nothing` when none)"},
    Command{"expect-focused", "NAME", "the keyboard focus is on that control"},
    Command{"answer", "N co\\|in",
            "goes to question N as a player would and taps its right (`co`) or a wrong (`in`) answer"},
    Command{"wait", "SECONDS", "lets time pass at 120 frames per second (at most one simulated day)"},
    Command{"frames", "K", "lets K frames pass (1/120 s each, at most one simulated day)"},
    Command{"expect-active", "NAME", "the object's own active flag is set"},
    Command{"expect-inactive", "NAME", "the object's own active flag is clear"},
    Command{"expect-visible", "NAME", "the object and all its parents are active"},
    Command{"expect-text", "NAME TEXT", "a label's text (`\"\"` for an empty label)"},
    Command{"expect-shown", "TEXT",
            "some label a player can see reads TEXT (or contains it): drawn on the canvas, not transparent, not "
            "under an opaque shape; a non-breaking space reads as a space"},
    Command{"hold", "NAME", "puts the pointer down on a control and keeps it there (drawn pressed, for a screenshot)"},
    Command{"release", "", "lets the control held by `hold` go (a press)"},
    Command{"expect-error", "TEXT", "the command before it made the game report an error containing `TEXT`"},
    Command{"expect-absent", "NAME", "no object of that name exists (for example after it was destroyed)"},
    Command{"expect-progress", "MEMBER JSON",
            "one value of the progress record, e.g. `expect-progress EstrellasGanadas 20`"},
    Command{"expect-opened", "ADDRESS", "the game asked to open that web address"},
    Command{"expect-sounds", "LIST",
            "the command before played exactly these sounds, in order (`correcto, premio`; `\"\"` for none)"},
    Command{"window", "WxH",
            "the window the script stands for takes that size (540×960 until then): the canvas takes its shape, and "
            "from 4:3 landscape on, the wide arrangement"},
    Command{"rect", "NAME", "prints the centre of the object in window pixels"},
    Command{"dump", "", "the progress record as JSON (as `savetool dump`)"},
    Command{"screenshot", "FILE.png [WxH]",
            "what the window (or one of W×H pixels) would show, in the arrangement of that shape, pixel for pixel "
            "(the folder must exist and must not be the data directory or inside it, nor inside the data directory "
            "of another running copy; it replaces only a regular file, never a link or a device, through a "
            "temporary file of its own)"},
    Command{"import", "FILE",
            "offers a save file for import, as one dropped on the window (`--import FILE` on the command line does "
            "it at start)"},
    Command{"restart", "", "a new process on the same data directory"},
    Command{"help", "", "prints this list of commands"},
    Command{"quit", "", "stop"},
};

// The command of that name, or null.
const Command* findCommand(std::string_view name);

// One line of the README's table: | `name arguments` | meaning |
std::string markdownRow(const Command& command);

// The list `help` prints: one command a line, its arguments and meaning, without Markdown.
std::string helpText();

}  // namespace estrellas::headless

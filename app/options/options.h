// The command line: one table of options drives getopt_long, the checks that
// tie the options together, the --help text and the shell completions, so
// that none of them can disagree; reading it gives main one complete,
// checked request.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/dump/dump_request.h"
#include "app/tour/screen_tour.h"
#include "codes/code_table.h"
#include "console/model/code_pages.h"
#include "query/guess_query.h"
#include "query/query.h"

namespace codavert {

// Exit statuses.
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// What a run does. Each option asks for one task or shapes whichever runs.
enum class Task {
  kFullScreen,     // the program on the terminal (no option asks for it)
  kQuery,          // print the codes named and exit
  kPrintScreen,    // --screen
  kListCodepages,  // --list-codepages
  kGuess,          // --guess
  kDump,           // --dump
  kVersion,        // --version: wins over every task but --help
  kHelp,           // --help: wins over every task
  kAny,            // an option that shapes whichever task runs
};

struct OptionSpec;

// The command line as read, before the checks that need all of it.
struct Options {
  // Each option given, in the order given (once per time it is given).
  std::vector<const OptionSpec*> given;
  // The arguments that are not options, in their order: values to look up.
  std::vector<std::string> operands;
  // The query options read straight into the query; the checks finish it.
  QueryRequest query;
  // The dump's options read straight into the dump; the checks finish it.
  DumpRequest dump;
  // Values that the task or the settings decide the meaning of, as given.
  std::string screen;
  std::string format;
  std::optional<std::string> codepage;
  std::optional<std::string> ebcdic;
  std::string pages;
  std::string guess;
  std::optional<std::string> open;

  // Whether an option given asks for the task.
  bool Asks(Task task) const;
};

// What --screen prints: the stop of the tour and the form.
struct ScreenPrint {
  const TourStop* stop = nullptr;
  ScreenFormat format = kScreenFormats[0].format;
};

// A command line read and checked: the task and everything it needs.
struct Request {
  Task task = Task::kFullScreen;
  // Task::kQuery: the query, complete (its pages and code set too).
  QueryRequest query;
  // Task::kPrintScreen: the screen and its form.
  ScreenPrint screen;
  // Task::kGuess: the file and the form of the answer.
  GuessRequest guess;
  // Task::kFullScreen: the pages of --pages, in which the row below the
  // screen shows the current code (none: the Unicode line).
  std::vector<const PageName*> row_below_pages;
  // Task::kDump: the dump, complete (its pages and code set too).
  DumpRequest dump;
  // The code pages every task shows; built_pc holds the PC page when it is
  // not the built-in one (on the heap, so that pages.pc stays good when the
  // request moves).
  Pages pages;
  std::unique_ptr<const PcPage> built_pc;
  // Where the data files are looked for after the current directory.
  std::string data_dir;
  // Task::kFullScreen: the file --open shows after the start screen; ""
  // for none.
  std::string open;
};

// What an option's value is, for the shell completions: free text (nothing
// to offer), a file's name, or one of a closed list of words.
enum class ValueKind { kText, kFile, kWord };

// One option. The table of them (options.cpp) is the only list of options:
// getopt_long, --help, the completions and the checks are made from it.
struct OptionSpec {
  // The long name, the short letter (0 for none) and the name of the value
  // in the help text ("" when it takes none).
  std::string_view long_name;
  char short_name;
  std::string_view value_name;
  // The task it asks for, or Task::kAny.
  Task task;
  // The help text's line.
  std::string_view help;
  // Reads one use of the option; a usage error, or "" when the value is
  // good.
  std::string (*apply)(Options& options, std::string_view value);
  // Once the whole line is read and the task chosen: checks the option
  // against the others and puts what it asks for into the request; a usage
  // error, or "". Run once for an option given, in the table's order; none
  // when apply did all.
  std::string (*finish)(const Options& options, Request& request) = nullptr;
  ValueKind value_kind = ValueKind::kText;
  // For kWord, the words it takes.
  std::vector<std::string_view> (*words)() = nullptr;
};

// Every option the program takes, in the order --help lists them.
std::span<const OptionSpec> OptionTable();

// The outcome of reading the command line: the options, or a usage error.
struct ParsedArguments {
  Options options;
  // What was wrong ("unknown option '--bogus'"), the argument as typed (to
  // be shown in visible form); empty when the line is good.
  std::string error;
};

// Reads argv[1..argc-1] with getopt_long against the option table. Options
// and operands may come in any order; "--" ends the options. Long options
// may be shortened to any unambiguous prefix.
ParsedArguments ParseArguments(int argc, char* const argv[]);

// A command line read and checked, or why not.
struct CheckedRequest {
  Request request;
  // 0 when the request is good; kExitUsage for a usage error, kExitFailure
  // when the system cannot do what the line asks (iconv lacks a page or
  // the locale's code set).
  int status = 0;
  // The line for standard error (without the program's name) when status
  // is not 0; shown in visible form.
  std::string error;
};

// Reads the command line and the settings it depends on (the pages,
// CODAVERT_DATADIR, the locale) into a request, built and checked: every
// page chosen is built here, before anything else is touched. Throws
// nothing.
CheckedRequest ReadRequest(int argc, char* const argv[]);

// The --help text, its option lines built from the option table.
std::string HelpText();

// The line that follows a usage error on standard error.
inline constexpr std::string_view kUsageHint = "Try 'codavert --help' for more information.\n";

// The --version text.
std::string VersionText();

// The --list-codepages text: each page with one line on it.
std::string PageList();

}  // namespace codavert

// The command line: one table of options drives both getopt_long and the
// --help text, so that the two cannot disagree.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace codavert {

// What the command line asks for.
struct Options {
  bool help = false;
  bool version = false;
  // The screen to print instead of running ("" to run), and in what form.
  std::string screen;
  // --string: texts whose characters are looked up, in their order.
  std::vector<std::string> texts;
  // --name: patterns matched against the codes' names, in their order.
  std::vector<std::string> names;
  // -x, --bytes-hex: bytes written in hex, in their order.
  std::vector<std::string> hex_bytes;
  // --bytes: files whose bytes are codes ("-": standard input).
  std::vector<std::string> byte_files;
  // --bytes-ebcdic: those bytes are EBCDIC.
  bool bytes_ebcdic = false;
  // --table: all 256 codes.
  bool table = false;
  // --format: how codes or the screen are printed, as given; "" when not
  // given.
  std::string format;
  // --codepage and --ebcdic: the PC and EBCDIC code pages, as given; none
  // when not given.
  std::optional<std::string> codepage;
  std::optional<std::string> ebcdic;
  // --list-codepages: list the pages on offer.
  bool list_codepages = false;
  // --pages: the pages a query answers in, or the full screen's row below
  // shows the current code in, as given; none when not given.
  std::optional<std::string> pages;
  // --guess: the file whose pages are ranked ("-": standard input); none
  // when not given.
  std::optional<std::string> guess;
  // The arguments that are not options, in their order.
  std::vector<std::string> operands;
};

// What an option's value is, for the shell completions: free text (nothing
// to offer), a file's name, or one of a closed list of words.
enum class ValueKind { kText, kFile, kWord };

// One option: its long name, its short letter (0 for none), the name of its
// value in the help text ("" when it takes none), what it does, how it sets
// the options, what kind its value is, and for kWord the words it takes.
struct OptionSpec {
  std::string_view long_name;
  char short_name;
  std::string_view value_name;
  std::string_view help;
  void (*apply)(Options& options, std::string_view value);
  ValueKind value_kind = ValueKind::kText;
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

// The --help text, its option lines built from the option table.
std::string HelpText();

// The line that follows a usage error on standard error.
inline constexpr std::string_view kUsageHint = "Try 'codavert --help' for more information.\n";

// The --version text.
std::string VersionText();

}  // namespace codavert

// The command line read against the option table: what each form asks for,
// and the error named for each wrong one.
#include "app/options/options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/tour/screen_tour.h"
#include "query/records.h"
#include "tests/support/scoped_env.h"

namespace codavert {
namespace {

// Calls read(argc, argv) on a command line of codavert and the arguments.
template <typename Read>
auto OnLine(std::vector<std::string> args, Read read) {
  // getopt_long starts at argv[1], so the program's name must fill the first place or the first
  // real argument would be skipped.
  args.insert(args.begin(), "codavert");
  std::vector<char*> argv;
  // The pointers lead into the strings of args, so they are taken only after the insert, which may
  // move those strings. They die when OnLine returns; a result of read must not keep them.
  for (std::string& a : args) argv.push_back(a.data());
  // argv[argc] is null, as in main, and the count passed on leaves it out: for {"-h"}, read gets
  // an argc of 2 and three pointers.
  argv.push_back(nullptr);
  return read(static_cast<int>(args.size()), argv.data());
}

ParsedArguments Parse(std::vector<std::string> args) {
  return OnLine(std::move(args), ParseArguments);
}

TEST(OptionsTest, EachFormGivesItsOptionsOrNamesTheFault) {
  struct Case {
    std::vector<std::string> args;
    bool help;
    bool version;
    std::vector<std::string> operands;
    std::string error;
  };
  const Case cases[] = {
      {{}, false, false, {}, ""},
      {{"-h"}, true, false, {}, ""},
      {{"--help"}, true, false, {}, ""},
      {{"--he"}, true, false, {}, ""},  // an unambiguous prefix
      {{"-V"}, false, true, {}, ""},
      {{"--version"}, false, true, {}, ""},
      {{"-hV"}, true, true, {}, ""},
      {{"a", "-V", "b"}, false, true, {"a", "b"}, ""},  // options among operands
      {{"--", "-h"}, false, false, {"-h"}, ""},
      {{"-"}, false, false, {"-"}, ""},
      {{"--bogus"}, false, false, {}, "unknown option '--bogus'"},
      {{"--bogus=1"}, false, false, {}, "unknown option '--bogus'"},
      {{"x", "--bogus"}, false, false, {}, "unknown option '--bogus'"},
      {{"-q"}, false, false, {}, "unknown option '-q'"},
      {{"-hq"}, true, false, {}, "unknown option '-q'"},
      {{"-v"}, false, false, {}, "unknown option '-v'"},  // the letter is upper case
      {{"--help=yes"}, false, false, {}, "option --help (-h) takes no value"},
      {{"--\x1b]0;t\a=1"}, false, false, {}, "unknown option '--\x1b]0;t\a'"},
      {{"--ver"}, false, true, {}, ""},
      {{"--bytes-"},
       false,
       false,
       {},
       "ambiguous option '--bytes-' (could be --bytes-hex or --bytes-ebcdic)"},
      {{"--bytes-e=1"}, false, false, {}, "option --bytes-ebcdic takes no value"},
      // An empty file name is a usage error, not a file that is missing.
      {{"--dump="}, false, false, {}, "option --dump needs the name of a file"},
      {{"--guess", ""}, false, false, {}, "option --guess needs the name of a file"},
      {{"--bytes="}, false, false, {}, "option --bytes needs the name of a file"},
      {{"--open="}, false, false, {}, "option --open needs the name of a file"},
      {{"--dump=-"}, false, false, {}, ""},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    const ParsedArguments p = Parse(c.args);
    EXPECT_EQ(p.error, c.error);
    // A row that expects an error is checked for the error's text alone. The other fields of such
    // a row, like the true in the row of "-hq", are not compared.
    if (!c.error.empty()) continue;
    EXPECT_EQ(p.options.Asks(Task::kHelp), c.help);
    EXPECT_EQ(p.options.Asks(Task::kVersion), c.version);
    EXPECT_EQ(p.options.operands, c.operands);
  }
}

TEST(OptionsTest, QueryOptionsGiveTheirValues) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> texts;
    bool table;
    std::string format;
    std::vector<std::string> operands;
  };
  // The first row gives the string option its value in three ways: as the next argument, after the
  // = of the long name, and joined to the letter. The texts must come out in the order of the
  // line: Hi, é, A.
  const Case cases[] = {
      {{"-s", "Hi", "--string=é", "-sA"}, {"Hi", "é", "A"}, false, "", {}},
      {{"--table", "--format=tsv"}, {}, true, "tsv", {}},
      {{"--format", "json", "65", "0x41"}, {}, false, "json", {"65", "0x41"}},
      {{"--form=json", "--tab"}, {}, true, "json", {}},
      // A value may look like an option only after "--".
      {{"--", "-s"}, {}, false, "", {"-s"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    const ParsedArguments p = Parse(c.args);
    EXPECT_EQ(p.error, "");
    EXPECT_EQ(p.options.query.texts, c.texts);
    EXPECT_EQ(p.options.query.table, c.table);
    // The format is still the word as typed at this stage; ReadRequest is what turns it into a
    // Format or a ScreenFormat.
    EXPECT_EQ(p.options.format, c.format);
    EXPECT_EQ(p.options.operands, c.operands);
  }
  EXPECT_EQ(Parse({"--table=1"}).error, "option --table takes no value");
  EXPECT_EQ(Parse({"--format"}).error, "option --format needs a value");
}

CheckedRequest Read(std::vector<std::string> args) {
  return OnLine(std::move(args), ReadRequest);
}

// A line gives one task, with what that task needs already in the request:
// the format resolved for the task, the pages built, the values taken.
TEST(OptionsTest, ALineGivesOneTaskReadyToRun) {
  // The three settings are held for the whole test, so that each Read below meets the same
  // environment, whatever the shell that runs the tests has set.
  const testing::ScopedEnv codepage("CODAVERT_CODEPAGE", std::nullopt);
  const testing::ScopedEnv ebcdic("CODAVERT_EBCDIC", std::nullopt);
  const testing::ScopedEnv locale("LC_ALL", "C.UTF-8");
  struct Case {
    std::vector<std::string> args;
    Task task;
  };
  const Case cases[] = {
      {{}, Task::kFullScreen},
      {{"--codepage=866"}, Task::kFullScreen},
      {{"65"}, Task::kQuery},
      {{"--bytes-ebcdic", "-x", "c1"}, Task::kQuery},
      {{"--screen=main", "--format=svg"}, Task::kPrintScreen},
      {{"--list-codepages", "--codepage=866"}, Task::kListCodepages},
      // --help and --version win, whatever else the line holds.
      {{"--screen=bogus", "-h", "65"}, Task::kHelp},
      {{"--format=xml", "-V"}, Task::kVersion},
      {{"-V", "-h"}, Task::kHelp},
  };
  for (const Case& c : cases) {
    // The first row has no arguments, and front() of an empty vector is undefined, so the trace
    // needs this check.
    SCOPED_TRACE(c.args.empty() ? "" : c.args.front());
    const CheckedRequest r = Read(c.args);
    EXPECT_EQ(r.status, 0) << r.error;
    EXPECT_EQ(r.request.task, c.task);
  }
  const CheckedRequest query = Read({"--format=json", "--ebcdic=1047", "0x41", "A..B"});
  ASSERT_EQ(query.status, 0) << query.error;
  EXPECT_EQ(query.request.query.format, Format::kJson);
  // The values stay as typed and in order: 0x41 is not yet turned into a number, nor A..B into a
  // range.
  EXPECT_EQ(query.request.query.values, (std::vector<std::string>{"0x41", "A..B"}));
  EXPECT_EQ(query.request.query.pages.ebcdic->number, "1047");
  const CheckedRequest screen = Read({"--screen=hex-chart", "--format=ansi", "--codepage=866"});
  ASSERT_EQ(screen.status, 0) << screen.error;
  ASSERT_NE(screen.request.screen.stop, nullptr);
  EXPECT_EQ(screen.request.screen.stop->name, "hex-chart");
  EXPECT_EQ(screen.request.screen.format, ScreenFormat::kAnsi);
  EXPECT_EQ(screen.request.pages.pc->name().number, "866");
  // The word json is good for a query, as above, but a usage error beside --screen: a format is
  // judged by the task it is for.
  EXPECT_EQ(Read({"--screen=main", "--format=json"}).status, kExitUsage);
}

TEST(OptionsTest, ReadingAgainStartsAfresh) {
  // getopt_long keeps its place between calls; a second line must not
  // continue where the first stopped.
  EXPECT_EQ(Parse({"-hq"}).error, "unknown option '-q'");
  // The line before failed at the q inside the cluster -hq. A place kept from there would make
  // this call miss --version or read it from the wrong position.
  EXPECT_TRUE(Parse({"--version"}).options.Asks(Task::kVersion));
  // An empty line must not show the --version of the call before, so the options have to start
  // empty on each call too.
  EXPECT_FALSE(Parse({}).options.Asks(Task::kVersion));
}

TEST(OptionsTest, HelpListsEveryOptionOfTheTableByBothNames) {
  const std::string help = HelpText();
  for (const OptionSpec& spec : OptionTable()) {
    SCOPED_TRACE(spec.long_name);
    // A short_name of 0 means that the option has no letter. With a letter, both names are looked
    // for as one text, such as "-h, --help", which also fixes their order in the help.
    std::string names = "--" + std::string(spec.long_name);
    if (spec.short_name != 0) names = std::string("-") + spec.short_name + ", " + names;
    const std::size_t at = help.find(names);
    ASSERT_NE(at, std::string::npos) << help;
    // The search starts at the names, so a description that stands only before them does not
    // count.
    EXPECT_NE(help.find(spec.help, at), std::string::npos) << help;
  }
}

TEST(OptionsTest, HelpAndVersionTakeTheUsualForm) {
  const std::string help = HelpText();
  EXPECT_TRUE(help.starts_with("Usage: codavert [OPTION]...\n")) << help;
  EXPECT_NE(help.find("\nOptions:\n"), std::string::npos) << help;
  EXPECT_NE(help.find("\nSettings: "), std::string::npos) << help;
  std::istringstream lines(help);
  // getline drops the newline, and size() counts bytes, so a character outside ASCII would use up
  // more than one of the 80.
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80U) << line;

  const std::string version = VersionText();
  // CODAVERT_VERSION has to be a macro for a string literal, since the compiler joins it with the
  // literals on both sides.
  EXPECT_TRUE(version.starts_with("codavert " CODAVERT_VERSION "\n")) << version;
  EXPECT_NE(version.find("\nCopyright (c) "), std::string::npos) << version;
  EXPECT_NE(version.find("\nLicence: MIT"), std::string::npos) << version;
}

// The words the completions offer are words the program takes: each
// --screen word names a screen of the tour, each --format word a format of
// the query or of a printed screen; a closed-list option has words, others
// have none.
TEST(OptionsTest, TheWordsOfAnOptionAreWordsTheProgramTakes) {
  for (const OptionSpec& spec : OptionTable()) {
    SCOPED_TRACE(spec.long_name);
    // This holds in both directions: a kWord option without a word list fails, and so does a list
    // on an option of another kind.
    EXPECT_EQ(spec.value_kind == ValueKind::kWord, spec.words != nullptr);
    if (spec.value_name.empty()) {
      EXPECT_EQ(spec.value_kind, ValueKind::kText);
    }
    if (spec.words != nullptr) {
      EXPECT_FALSE(spec.words().empty());
    }
  }
  // Ask only for options that have a word list, because words is called without a null check. An
  // unknown name gives an empty list, over which the loops below would pass without checking
  // anything.
  auto words_of = [](std::string_view name) {
    for (const OptionSpec& spec : OptionTable()) {
      if (spec.long_name == name) return spec.words();
    }
    return std::vector<std::string_view>{};
  };
  for (std::string_view screen : words_of("screen")) {
    EXPECT_NE(FindTourStop(screen), nullptr) << screen;
  }
  for (std::string_view format : words_of("format")) {
    // The format option serves two tasks, so a word passes if either takes it: json is a query
    // format, while svg and ansi are found among the screen formats.
    const bool screen_form = std::any_of(std::begin(kScreenFormats), std::end(kScreenFormats),
                                         [&](const auto& f) { return f.name == format; });
    EXPECT_TRUE(ParseFormat(format).has_value() || screen_form) << format;
  }
  // The exact count catches an empty list, which the loop above would let through, and has to be
  // changed along with the words offered.
  EXPECT_EQ(words_of("format").size(), 5U);
}

}  // namespace
}  // namespace codavert

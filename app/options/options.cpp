// The option table and its reading with getopt_long.
#include "app/options/options.h"

#include <getopt.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/dump/dump_request.h"
#include "app/tour/screen_tour.h"
#include "console/base/environment.h"
#include "console/base/locale_text.h"
#include "console/files/data_files.h"
#include "console/model/code_pages.h"
#include "console/terminal/locale_codeset.h"
#include "query/records.h"

namespace codavert {

namespace {

// The words of --screen: the screens of the tour.
std::vector<std::string_view> ScreenNames() {
  std::vector<std::string_view> names;
  for (const TourStop& stop : ScreenTour()) names.push_back(stop.name);
  return names;
}

// The words of --format: the query's formats, then the screen's that are
// not among them.
std::vector<std::string_view> FormatNames() {
  std::vector<std::string_view> names;
  for (const FormatName& f : kFormatNames) names.push_back(f.name);
  for (const ScreenFormatName& f : kScreenFormats) {
    if (std::find(names.begin(), names.end(), f.name) == names.end()) names.push_back(f.name);
  }
  return names;
}

// The numbers of the pages, the words of --codepage and --ebcdic.
std::vector<std::string_view> NumbersOf(std::span<const PageName> pages) {
  std::vector<std::string_view> numbers;
  for (const PageName& p : pages) numbers.push_back(p.number);
  return numbers;
}
std::vector<std::string_view> PcPageNumbers() {
  return NumbersOf(kPcPages);
}
std::vector<std::string_view> EbcdicPageNumbers() {
  return NumbersOf(kEbcdicPages);
}
// The words of --pages: the groups, then every page.
std::vector<std::string_view> PageListWords() {
  std::vector<std::string_view> words = {"pc", "ebcdic", "all"};
  for (std::string_view n : PcPageNumbers()) words.push_back(n);
  for (std::string_view n : EbcdicPageNumbers()) words.push_back(n);
  return words;
}

// The words of --panes and --color.
template <const auto& kNames>
std::vector<std::string_view> WordsOf() {
  std::vector<std::string_view> words;
  for (const auto& n : kNames) words.push_back(n.name);
  return words;
}

// Names as a sentence lists them: "text, tsv or json".
template <typename Names>
constexpr std::string ListOf(const Names& names) {
  std::string text;
  for (std::size_t i = 0; i < std::size(names); ++i) {
    if (i > 0) text += i + 1 == std::size(names) ? " or " : ", ";
    text += names[i].name;
  }
  return text;
}

// The help texts that name what other tables hold, made from those tables.
constexpr std::string FormatHelp() {
  return ListOf(kFormatNames) + "; with --screen: " + ListOf(kScreenFormats);
}
constexpr std::string CodepageHelp() {
  return "show the glyphs of PC code page PAGE (default " + std::string(kDefaultPcPage.number) +
         ")";
}
constexpr std::string EbcdicHelp() {
  return "take the EBCDIC view from code page PAGE (default " +
         std::string(kDefaultEbcdicPage.number) + ")";
}

// A text made at compile time and kept in the program, so that the option
// table (constexpr, of string_views) can point at it: a constexpr
// std::string cannot outlive the evaluation that makes it.
template <std::size_t N>
struct KeptText {
  std::array<char, N> chars{};
  constexpr std::string_view view() const { return {chars.data(), N}; }
};
template <std::string (*make)()>
constexpr auto Keep() {
  KeptText<make().size()> kept;
  const std::string text = make();
  std::copy(text.begin(), text.end(), kept.chars.begin());
  return kept;
}
constexpr auto kFormatHelp = Keep<FormatHelp>();
constexpr auto kCodepageHelp = Keep<CodepageHelp>();
constexpr auto kEbcdicHelp = Keep<EbcdicHelp>();

// The checks of the options that finish the request.

// Whether the line names codes one by one: values, texts, names or bytes.
bool NamesCodes(const Options& o) {
  const QueryRequest& q = o.query;
  return !o.operands.empty() || !q.texts.empty() || !q.names.empty() || !q.hex_bytes.empty() ||
         !q.byte_files.empty();
}

// The usage error of a --format value that names none of the formats.
template <typename Names>
std::string UnknownFormat(std::string_view value, const Names& formats) {
  std::string error = "unknown format '" + std::string(value) + "' (the formats:";
  for (const auto& f : formats) {
    error += ' ';
    error += f.name;
  }
  return error + ")";
}

std::string FinishScreen(const Options& o, Request& r) {
  r.screen.stop = FindTourStop(o.screen);
  if (r.screen.stop != nullptr) return "";
  std::string error = "unknown screen '" + o.screen + "' (the screens:";
  for (const TourStop& stop : ScreenTour()) {
    error += ' ';
    error += stop.name;
  }
  return error + ")";
}

std::string FinishFormat(const Options& o, Request& r) {
  // The tasks that write records take the query's formats.
  Format* records = r.task == Task::kDump    ? &r.dump.format
                    : r.task == Task::kQuery ? &r.query.format
                    : r.task == Task::kGuess ? &r.guess.format
                                             : nullptr;
  if (records != nullptr) {
    const std::optional<Format> f = ParseFormat(o.format);
    if (!f) return UnknownFormat(o.format, kFormatNames);
    *records = *f;
    return "";
  }
  if (r.task == Task::kPrintScreen) {
    for (const ScreenFormatName& f : kScreenFormats) {
      if (f.name == o.format) {
        r.screen.format = f.format;
        return "";
      }
    }
    return UnknownFormat(o.format, kScreenFormats);
  }
  return "--format needs values, --string, --table, --screen or --dump";
}

std::string FinishBytesEbcdic(const Options& o, Request&) {
  if (o.query.hex_bytes.empty() && o.query.byte_files.empty()) {
    return "--bytes-ebcdic needs -x or --bytes";
  }
  return "";
}

std::string FinishTable(const Options& o, Request&) {
  if (NamesCodes(o)) return "--table prints every code: give it no values and no --string";
  return "";
}

std::string FinishPages(const Options& o, Request& r) {
  if (r.task != Task::kQuery && r.task != Task::kFullScreen) {
    return "--pages shapes a query or the full screen: give it values, or nothing else";
  }
  ListedPages list = ReadPageList(o.pages);
  if (!list.error.empty()) return "--pages: " + list.error;
  (r.task == Task::kQuery ? r.query.across : r.row_below_pages) = std::move(list.pages);
  return "";
}

std::string FinishGuess(const Options& o, Request& r) {
  r.guess.file = o.guess;
  return "";
}

// The finish of an option of the dump: it needs --dump.
std::string FinishDumpOption(const Options& o, Request& r) {
  if (r.task == Task::kDump) return "";
  for (const OptionSpec* spec : o.given) {
    if (spec->finish == FinishDumpOption)
      return "--" + std::string(spec->long_name) + " needs --dump";
  }
  return "";
}

// The finish of --panes: the dump's, and the file screen's, which takes
// them from the request's dump.
std::string FinishPanes(const Options& o, Request& r) {
  if (r.task == Task::kDump || o.open) return "";
  return "--panes needs --dump or --open";
}

// An apply of a dump option's value into o.dump.
template <std::optional<std::string> DumpValues::*kField>
std::string ReadDumpValue(Options& o, std::string_view v) {
  DumpValues given;
  given.*kField = std::string(v);
  return ReadDumpValues(given, o.dump);
}

std::string FinishOpen(const Options& o, Request& r) {
  if (r.task != Task::kFullScreen) {
    return "--open shows a file on the full screen: give it no values, no --format and no "
           "--screen";
  }
  r.open = *o.open;
  return "";
}

// An apply that only notes the option (its task or a flag read later).
std::string Noted(Options&, std::string_view) {
  return "";
}

// The value of an option as given, into its field: a text is set, a list
// gains it, a flag is set (the option takes no value then).
void Put(std::string& field, std::string_view v) {
  field = v;
}
void Put(std::optional<std::string>& field, std::string_view v) {
  field = std::string(v);
}
void Put(std::vector<std::string>& field, std::string_view v) {
  field.emplace_back(v);
}
void Put(bool& field, std::string_view) {
  field = true;
}

// Applies that keep the value as given: in a field of the options, or in a
// field of a part of them (kPart: &Options::query for a query's).
template <auto kField>
std::string Store(Options& o, std::string_view v) {
  Put(o.*kField, v);
  return "";
}
template <auto kPart, auto kField>
std::string StoreIn(Options& o, std::string_view v) {
  Put((o.*kPart).*kField, v);
  return "";
}

// The options. To add one: a line here, with the task it asks for (or
// Task::kAny for one that shapes every task), an apply that reads its
// value into Options (Store, StoreIn for a value kept as given: a query
// option goes straight into o.query), and a finish when the value can only
// be checked or used once the whole line is read (the task known). An option of a new task also
// needs that task in Task and its case in main's dispatch. Nothing else lists the options:
// --help, the completions, getopt_long and the checks come from this table.
constexpr OptionSpec kOptions[] = {
    {"help", 'h', "", Task::kHelp, "show this help and exit", Noted},
    {"version", 'V', "", Task::kVersion, "show the version and exit", Noted},
    {"screen", 0, "NAME", Task::kPrintScreen,
     "print a screen of the program (see codavert(1)) and exit", Store<&Options::screen>,
     FinishScreen, ValueKind::kWord, ScreenNames},
    {"string", 's', "TEXT", Task::kQuery, "print the code of each character of TEXT (-: stdin)",
     StoreIn<&Options::query, &QueryRequest::texts>},
    {"name", 'n', "PATTERN", Task::kQuery,
     "print the codes with a name or mnemonic matching PATTERN",
     StoreIn<&Options::query, &QueryRequest::names>},
    {"bytes-hex", 'x', "HEX", Task::kQuery, "print the code of each byte in hex (4869c8, 48:69:c8)",
     StoreIn<&Options::query, &QueryRequest::hex_bytes>},
    {"bytes", 0, "FILE", Task::kQuery, "print the code of each byte of FILE (-: stdin)",
     StoreIn<&Options::query, &QueryRequest::byte_files>, nullptr, ValueKind::kFile},
    {"bytes-ebcdic", 0, "", Task::kQuery, "read the bytes of -x and --bytes as EBCDIC",
     StoreIn<&Options::query, &QueryRequest::bytes_ebcdic>, FinishBytesEbcdic},
    {"table", 0, "", Task::kQuery, "print all 256 codes",
     StoreIn<&Options::query, &QueryRequest::table>, FinishTable},
    {"format", 0, "FORMAT", Task::kAny, kFormatHelp.view(), Store<&Options::format>, FinishFormat,
     ValueKind::kWord, FormatNames},
    {"codepage", 0, "PAGE", Task::kAny, kCodepageHelp.view(), Store<&Options::codepage>, nullptr,
     ValueKind::kWord, PcPageNumbers},
    {"ebcdic", 0, "PAGE", Task::kAny, kEbcdicHelp.view(), Store<&Options::ebcdic>, nullptr,
     ValueKind::kWord, EbcdicPageNumbers},
    {"list-codepages", 0, "", Task::kListCodepages, "list the code pages and exit", Noted},
    {"pages", 0, "LIST", Task::kAny, "answer in each page of LIST (pc, ebcdic, all, 866,1047)",
     [](Options& o, std::string_view v) {
       o.pages = v;
       return std::string();
     },
     FinishPages, ValueKind::kWord, PageListWords},
    {"guess", 0, "FILE", Task::kGuess, "rank the code pages FILE is most likely in (-: stdin)",
     [](Options& o, std::string_view v) {
       o.guess = v;
       return std::string();
     },
     FinishGuess, ValueKind::kFile},
    {"dump", 0, "FILE", Task::kDump, "print a hex dump of FILE (-: stdin) and exit",
     StoreIn<&Options::dump, &DumpRequest::file>, nullptr, ValueKind::kFile},
    {"panes", 0, "PANES", Task::kAny, "text panes of --dump and --open: pc, ebcdic or pc,ebcdic",
     ReadDumpValue<&DumpValues::panes>, FinishPanes, ValueKind::kWord, WordsOf<kPanesNames>},
    {"skip", 0, "N", Task::kAny, "dump from byte N (100, 0x64, 4k, 1M, 2G)",
     ReadDumpValue<&DumpValues::skip>, FinishDumpOption},
    {"length", 0, "N", Task::kAny, "dump at most N bytes", ReadDumpValue<&DumpValues::length>,
     FinishDumpOption},
    {"width", 0, "N", Task::kAny, "dump N bytes a line (default 16)",
     ReadDumpValue<&DumpValues::width>, FinishDumpOption},
    {"no-squeeze", 0, "", Task::kAny, "show repeated lines of the dump (default: one *)",
     [](Options& o, std::string_view) {
       o.dump.squeeze = false;
       return std::string();
     },
     FinishDumpOption},
    {"color", 0, "WHEN", Task::kAny, "colour the dump: auto (on a terminal), always or never",
     ReadDumpValue<&DumpValues::color>, FinishDumpOption, ValueKind::kWord,
     WordsOf<kColorWhenNames>},
    {"open", 0, "FILE", Task::kAny, "show the bytes of FILE on the full screen",
     [](Options& o, std::string_view v) {
       o.open = v;
       return std::string();
     },
     FinishOpen, ValueKind::kFile},
};

// getopt_long's code of a long-only option: past every character.
constexpr int kLongOnlyBase = 256;

int CodeOf(const OptionSpec& spec, std::size_t index) {
  return spec.short_name != 0 ? static_cast<unsigned char>(spec.short_name)
                              : kLongOnlyBase + static_cast<int>(index);
}

const OptionSpec* FindByCode(int code) {
  for (std::size_t i = 0; i < std::size(kOptions); ++i) {
    if (CodeOf(kOptions[i], i) == code) return &kOptions[i];
  }
  return nullptr;
}

// "--format (-f)", or "--help" for a long-only one.
std::string Names(const OptionSpec& spec) {
  std::string names = "--" + std::string(spec.long_name);
  if (spec.short_name != 0) names += std::string(" (-") + spec.short_name + ")";
  return names;
}

// The option word of a failed long option, without any "=value".
std::string LongWord(const char* arg) {
  std::string_view word(arg);
  return std::string(word.substr(0, word.find('=')));
}

// The error of an unknown or ambiguous long option word ("--b"): an
// ambiguous one is named with the options it could be.
std::string LongOptionError(const std::string& word) {
  std::vector<std::string_view> candidates;
  const std::string_view typed = std::string_view(word).substr(2);
  for (const OptionSpec& spec : kOptions) {
    if (word.starts_with("--") && spec.long_name.starts_with(typed)) {
      candidates.push_back(spec.long_name);
    }
  }
  if (candidates.size() < 2) return "unknown option '" + word + "'";
  std::string error = "ambiguous option '" + word + "' (could be";
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    error += i == 0 ? " " : i + 1 == candidates.size() ? " or " : ", ";
    error += "--" + std::string(candidates[i]);
  }
  return error + ")";
}

// The option given that asks for the task; nullptr when none does.
const OptionSpec* AskerOf(const Options& o, Task task) {
  for (const OptionSpec* spec : o.given) {
    if (spec->task == task) return spec;
  }
  return nullptr;
}

// Chooses the one task the options ask for; a usage error when they ask for
// two. --help and --version win over everything.
std::string ChooseTask(const Options& o, Task& task) {
  task = Task::kFullScreen;
  for (Task t : {Task::kHelp, Task::kVersion}) {
    if (o.Asks(t)) {
      task = t;
      return "";
    }
  }
  const bool query = o.Asks(Task::kQuery);
  if (o.Asks(Task::kListCodepages)) {
    task = Task::kListCodepages;
    if (!o.operands.empty()) return "--list-codepages lists the code pages: give it no values";
    for (const OptionSpec* spec : o.given) {
      if (spec->task != Task::kListCodepages && spec->task != Task::kAny) {
        return "--list-codepages lists the code pages: give it no --" +
               std::string(spec->long_name);
      }
    }
    return "";
  }
  if (o.Asks(Task::kGuess)) {
    task = Task::kGuess;
    if (query || o.Asks(Task::kPrintScreen)) {
      return "--guess ranks the pages of one file: give it no values, --string, --table or "
             "--screen";
    }
    if (o.Asks(Task::kDump)) return "--guess ranks the pages of one file: give it no --dump";
    return "";
  }
  if (o.Asks(Task::kDump)) {
    task = Task::kDump;
    if (query || o.Asks(Task::kPrintScreen)) {
      return "--dump prints a file: give it no values, no --string, --bytes, --table or --screen";
    }
    return "";
  }
  if (o.Asks(Task::kPrintScreen)) {
    task = Task::kPrintScreen;
    if (query) return "--screen prints a screen: give it no values, no --string and no --table";
    return "";
  }
  if (query) task = Task::kQuery;
  return "";
}

// Where the data files are looked for after the current directory: the
// setting, else the installed tree's own share/codavert beside the program
// (an installed tree may have been moved since it was built), else the
// directory the build was configured for. --help and the manual pages say
// the same rule.
std::string DataDir() {
  if (const std::string_view dir = EnvSetting("CODAVERT_DATADIR"); !dir.empty()) {
    return std::string(dir);
  }
  if (std::string beside = DirectoryBesideProgram(CODAVERT_DATADIR_FROM_BIN, kValueFile);
      !beside.empty()) {
    return beside;
  }
  return CODAVERT_DATADIR;
}

// The page an option or else a setting names among pages; a usage error
// when the one given names none of them. An empty setting counts as unset.
std::string ReadPage(const std::optional<std::string>& option, const char* setting,
                     std::span<const PageName> pages, std::string_view what,
                     const PageName*& page) {
  const std::string_view from_setting = EnvSetting(setting);
  if (!option && from_setting.empty()) return "";
  const std::string number = option ? *option : std::string(from_setting);
  page = FindPage(pages, number);
  if (page != nullptr) return "";
  return std::string(option ? "" : std::string(setting) + ": ") + "unknown " + std::string(what) +
         " '" + number + "' (the " + std::string(what) + "s: " + PageNumbers(pages) + ")";
}

// Chooses the pages; a usage error when one names no page.
std::string ChoosePages(const Options& o, const PageName*& pc, const PageName*& ebcdic) {
  pc = &kDefaultPcPage;
  ebcdic = &kDefaultEbcdicPage;
  std::string error = ReadPage(o.codepage, "CODAVERT_CODEPAGE", kPcPages, "code page", pc);
  if (error.empty()) {
    error = ReadPage(o.ebcdic, "CODAVERT_EBCDIC", kEbcdicPages, "EBCDIC page", ebcdic);
  }
  return error;
}

// Builds the chosen pages into the request, so that a page iconv lacks
// fails here, before any task has begun. Throws std::runtime_error then.
void BuildPages(const PageName& pc, const PageName& ebcdic, Request& r) {
  if (&pc != &kDefaultPcPage) {
    r.built_pc = std::make_unique<const PcPage>(PcPage::Build(pc));
    r.pages.pc = r.built_pc.get();
  }
  r.pages.ebcdic = &ebcdic;
  // The EBCDIC column is made when the value file is read; a trial here
  // finds a pair of pages iconv cannot convert before the terminal is set
  // up or a query begins.
  if (!r.pages.AreDefault()) EbcdicCodesOf(*r.pages.pc, ebcdic);
}

// The code set of the locale, for a query's arguments, standard input and
// text output; "" for UTF-8. The locale's name tells most, without loading
// the locale: a query that needs nothing of it starts faster.
std::string QueryCodeset() {
  const std::string_view name = LocaleSetting();
  if (name.empty() || name == "C" || name == "POSIX") return "";
  const std::size_t dot = name.find('.');
  if (dot != std::string_view::npos &&
      CodesetIsUtf8OrAscii(name.substr(dot + 1, name.find('@', dot) - dot - 1))) {
    return "";
  }
  return LocaleCodeset();
}

// Whether text is ASCII, which reads the same in every code set a locale
// uses: it needs no conversion, and no iconv.
bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Finishes the query: the values, texts and patterns of the command line
// made UTF-8 (they come in the locale's code set). Throws
// std::runtime_error when iconv lacks that set and an argument needs it.
void ConvertQuery(const Options& o, Request& r) {
  QueryRequest& q = r.query;
  q.codeset = QueryCodeset();
  const auto utf8 = [&q](std::vector<std::string>& args) {
    for (std::string& a : args) {
      if (!IsAscii(a)) a = Utf8FromCodeset(a, q.codeset);
    }
  };
  q.values = o.operands;
  utf8(q.values);
  utf8(q.texts);
  utf8(q.names);
  q.pages = r.pages;
}

// Whether the query reads or writes text in the locale's code set: the
// text format's output, and text from standard input.
bool UsesCodeset(const QueryRequest& q) {
  return q.format == Format::kText ||
         std::find(q.texts.begin(), q.texts.end(), kStandardInputName) != q.texts.end();
}

// Sees that iconv converts the locale's code set both ways, so that a query
// that needs it fails before it begins; throws std::runtime_error when not.
void CheckCodeset(const QueryRequest& q) {
  if (CodesetIsUtf8OrAscii(q.codeset) || !UsesCodeset(q)) return;
  Utf8FromCodeset("\x80", q.codeset);
  CodesetWriter(q.codeset).Convert("");
}

// Whether standard input is asked for twice.
bool ReadsStandardInputTwice(const QueryRequest& q) {
  int readers = 0;
  for (const std::string& f : q.byte_files) readers += f == kStandardInputName ? 1 : 0;
  for (const std::string& t : q.texts) readers += t == kStandardInputName ? 1 : 0;
  return readers > 1;
}

// Reads and checks; the failures that are the system's, not the line's,
// are thrown.
CheckedRequest Check(int argc, char* const argv[]) {
  CheckedRequest checked;
  Request& r = checked.request;
  const auto usage = [&checked](std::string error) {
    checked.status = kExitUsage;
    checked.error = std::move(error);
    return std::move(checked);
  };
  ParsedArguments parsed = ParseArguments(argc, argv);
  if (!parsed.error.empty()) return usage(parsed.error);
  const Options& o = parsed.options;
  if (std::string error = ChooseTask(o, r.task); !error.empty()) return usage(error);
  if (r.task == Task::kHelp || r.task == Task::kVersion) return checked;
  r.query = o.query;
  r.dump = o.dump;
  for (const OptionSpec& spec : kOptions) {
    if (spec.finish == nullptr ||
        std::find(o.given.begin(), o.given.end(), &spec) == o.given.end()) {
      continue;
    }
    if (std::string error = spec.finish(o, r); !error.empty()) return usage(error);
  }
  if (r.task == Task::kQuery && ReadsStandardInputTwice(r.query)) {
    return usage("standard input (-) can be read only once");
  }
  const PageName* pc = nullptr;
  const PageName* ebcdic = nullptr;
  if (std::string error = ChoosePages(o, pc, ebcdic); !error.empty()) return usage(error);
  r.data_dir = DataDir();
  BuildPages(*pc, *ebcdic, r);
  if (r.task == Task::kDump) {
    r.dump.pc = r.pages.pc;
    r.dump.ebcdic = r.pages.ebcdic;
    r.dump.codeset = QueryCodeset();
    if (r.dump.format == Format::kText && !CodesetIsUtf8OrAscii(r.dump.codeset)) {
      try {
        CodesetWriter(r.dump.codeset).Convert("");
      } catch (const std::runtime_error& e) {
        throw std::runtime_error("iconv lacks the locale's code set " + r.dump.codeset + " (" +
                                 e.what() + ")");
      }
    }
  }
  if (r.task == Task::kQuery) {
    // iconv's failures here are the locale's: they say so.
    try {
      ConvertQuery(o, r);
      if (std::string error = QueryRequestError(r.query); !error.empty()) return usage(error);
      CheckCodeset(r.query);
    } catch (const std::runtime_error& e) {
      throw std::runtime_error("iconv lacks the locale's code set " + r.query.codeset + " (" +
                               e.what() + ")");
    }
  }
  if (r.task == Task::kGuess) {
    r.guess.codeset = QueryCodeset();
    if (r.guess.format == Format::kText) {
      try {
        if (!CodesetIsUtf8OrAscii(r.guess.codeset)) CodesetWriter(r.guess.codeset).Convert("");
      } catch (const std::runtime_error& e) {
        throw std::runtime_error("iconv lacks the locale's code set " + r.guess.codeset + " (" +
                                 e.what() + ")");
      }
    }
  }
  return checked;
}

}  // namespace

bool Options::Asks(Task task) const {
  if (task == Task::kQuery && !operands.empty()) return true;
  return AskerOf(*this, task) != nullptr;
}

std::span<const OptionSpec> OptionTable() {
  return kOptions;
}

ParsedArguments ParseArguments(int argc, char* const argv[]) {
  // The short letters, each with a colon when it takes a value; the leading
  // colon makes a missing value return ':' instead of '?'.
  std::string letters = ":";
  std::vector<option> longs;
  for (std::size_t i = 0; i < std::size(kOptions); ++i) {
    const OptionSpec& spec = kOptions[i];
    const bool takes_value = !spec.value_name.empty();
    if (spec.short_name != 0) {
      letters += spec.short_name;
      if (takes_value) letters += ':';
    }
    longs.push_back(option{spec.long_name.data(), takes_value ? required_argument : no_argument,
                           nullptr, CodeOf(spec, i)});
  }
  longs.push_back(option{nullptr, 0, nullptr, 0});

  ParsedArguments parsed;
  // getopt_long keeps its place in globals: 0 starts it afresh (and makes it
  // read its settings again); its own messages are off, the error is ours.
  optind = 0;
  opterr = 0;
  for (;;) {
    const int code = getopt_long(argc, argv, letters.c_str(), longs.data(), nullptr);
    if (code == -1) break;
    if (const OptionSpec* spec = FindByCode(code)) {
      parsed.options.given.push_back(spec);
      const std::string_view value = optarg != nullptr ? optarg : "";
      // An empty name would reach open() and come back as a missing file
      // (status 1, a line naming nothing); it is a usage error.
      if (spec->value_kind == ValueKind::kFile && value.empty()) {
        parsed.error = "option " + Names(*spec) + " needs the name of a file";
        return parsed;
      }
      parsed.error = spec->apply(parsed.options, value);
      if (!parsed.error.empty()) return parsed;
      continue;
    }
    // An error. optopt holds the code of a known option that was misused
    // (a missing value, or a value given to one that takes none), the letter
    // of an unknown short option, or 0 for an unknown or ambiguous long one.
    const OptionSpec* misused = FindByCode(optopt);
    if (code == ':' && misused != nullptr) {
      parsed.error = "option " + Names(*misused) + " needs a value";
    } else if (misused != nullptr) {
      parsed.error = "option " + Names(*misused) + " takes no value";
    } else if (optopt != 0) {
      parsed.error = "unknown option '-" + std::string(1, static_cast<char>(optopt)) + "'";
    } else {
      parsed.error = LongOptionError(LongWord(argv[optind - 1]));
    }
    return parsed;
  }
  for (int i = optind; i < argc; ++i) parsed.options.operands.emplace_back(argv[i]);
  return parsed;
}

CheckedRequest ReadRequest(int argc, char* const argv[]) {
  try {
    return Check(argc, argv);
  } catch (const std::exception& e) {
    CheckedRequest failed;
    failed.status = kExitFailure;
    failed.error = e.what();
    return failed;
  }
}

std::string HelpText() {
  std::string text =
      "Usage: codavert [OPTION]...\n"
      "  or:  codavert [--format=FORMAT] VALUE...\n"
      "  or:  codavert [--format=FORMAT] -s TEXT | -n PATTERN | -x HEX | --table\n"
      "  or:  codavert [--format=FORMAT] [--bytes-ebcdic] --bytes FILE\n"
      "  or:  codavert [--format=FORMAT] --guess FILE\n"
      "  or:  codavert --screen=NAME [--format=FORMAT]\n"
      "  or:  codavert --dump=FILE [--panes=PANES] [--skip=N] [--length=N] [OPTION]...\n"
      "  or:  codavert --open=FILE [--panes=PANES] [OPTION]...\n"
      "Show one code of the IBM PC character set (code page 437) at a time as\n"
      "decimal, hex, binary, EBCDIC, the character, its control mnemonic and its\n"
      "control key. Press the red letters of the menu bars; L shows the help pages.\n"
      "--codepage and --ebcdic show the codes in other DOS and mainframe pages;\n"
      "--pages shows a query's codes in several pages at once, and the current\n"
      "code's glyph in each below a screen of more than 25 rows.\n"
      "\n"
      "Given values, a text, names, bytes or --table, print those codes and exit\n"
      "instead. A VALUE is decimal (65), hex (0x41, 41h), binary (0b1000001), octal\n"
      "(0o101), EBCDIC (e:C1), a character (A, c:5), a mnemonic (ESC, m:SP), a\n"
      "control key (^[, Alt130), a code point (U+263A), a C escape (\\n, \\x1b,\n"
      "\\u263A), an HTML reference (&amp;, &#65;), a Unicode name or alias (ESCAPE,\n"
      "NL), or a range of two of one form (0x41..0x45, A..Z). --guess FILE ranks\n"
      "the pages FILE's bytes read best in, each with a score and a sample line.\n"
      "\n"
      "Given --dump, print a hex dump of a file with its text in the pages.\n"
      "\n"
      "Options:\n";
  // Each option on its own line, the texts lined up after the widest names.
  std::vector<std::string> names;
  std::size_t width = 0;
  for (const OptionSpec& spec : kOptions) {
    std::string n = spec.short_name != 0 ? std::string("-") + spec.short_name + ", " : "    ";
    n += "--";
    n += spec.long_name;
    if (!spec.value_name.empty()) {
      n += '=';
      n += spec.value_name;
    }
    width = std::max(width, n.size());
    names.push_back(std::move(n));
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    text += "  " + names[i] + std::string(width - names[i].size() + 2, ' ') +
            std::string(kOptions[i].help) + "\n";
  }
  text +=
      "\n"
      "Files: ascii.val and ascii.mne (see codavert(5)), from the current\n"
      "directory, else from the data directory: $CODAVERT_DATADIR, else\n"
      "" CODAVERT_DATADIR_FROM_BIN
      " from the program's directory when it holds ascii.val, else\n"
      "  " CODAVERT_DATADIR
      ".\n"
      "Settings: CODAVERT_DATADIR, CODAVERT_PRINTER, CODAVERT_SOUND, CODAVERT_MOUSE,\n"
      "CODAVERT_CODEPAGE, CODAVERT_EBCDIC, ESCDELAY, NO_COLOR.\n"
      "See codavert(1) for the details.\n";
  return text;
}

std::string PageList() {
  std::string text;
  const auto list = [&](std::string_view heading, std::span<const PageName> pages) {
    text += std::string(heading) + "\n";
    for (const PageName& p : pages) {
      std::string number(p.number);
      number.resize(10, ' ');
      text += "  " + number + std::string(p.description) + "\n";
    }
  };
  list("PC code pages, the glyphs (--codepage, CODAVERT_CODEPAGE):", kPcPages);
  list("EBCDIC code pages, the EBCDIC view (--ebcdic, CODAVERT_EBCDIC):", kEbcdicPages);
  return text;
}

std::string VersionText() {
  return "codavert " CODAVERT_VERSION
         "\n"
         "Copyright (c) 2026 The CODAVERT maintainers\n"
         "Licence: MIT <https://opensource.org/licenses/MIT>\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace codavert

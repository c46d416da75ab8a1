// app/options: the command-line options: one table for reading them and for the
// help text.
//
// The option table and its reading with getopt_long.
#include "app/options/options.h"

#include <getopt.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "app/tour/screen_tour.h"
#include "console/model/code_pages.h"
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

constexpr OptionSpec kOptions[] = {
    {"help", 'h', "", "show this help and exit",
     [](Options& o, std::string_view) { o.help = true; }},
    {"version", 'V', "", "show the version and exit",
     [](Options& o, std::string_view) { o.version = true; }},
    {"screen", 0, "NAME", "print a screen of the program (see codavert(1)) and exit",
     [](Options& o, std::string_view v) { o.screen = v; }, ValueKind::kWord, ScreenNames},
    {"string", 's', "TEXT", "print the code of each character of TEXT (-: stdin)",
     [](Options& o, std::string_view v) { o.texts.emplace_back(v); }},
    {"name", 'n', "PATTERN", "print the codes with a name or mnemonic matching PATTERN",
     [](Options& o, std::string_view v) { o.names.emplace_back(v); }},
    {"bytes-hex", 'x', "HEX", "print the code of each byte in hex (4869c8, 48:69:c8)",
     [](Options& o, std::string_view v) { o.hex_bytes.emplace_back(v); }},
    {"bytes", 0, "FILE", "print the code of each byte of FILE (-: stdin)",
     [](Options& o, std::string_view v) { o.byte_files.emplace_back(v); }, ValueKind::kFile},
    {"bytes-ebcdic", 0, "", "read the bytes of -x and --bytes as EBCDIC",
     [](Options& o, std::string_view) { o.bytes_ebcdic = true; }},
    {"table", 0, "", "print all 256 codes", [](Options& o, std::string_view) { o.table = true; }},
    {"format", 0, "FORMAT", kFormatHelp.view(),
     [](Options& o, std::string_view v) { o.format = v; }, ValueKind::kWord, FormatNames},
    {"codepage", 0, "PAGE", kCodepageHelp.view(),
     [](Options& o, std::string_view v) { o.codepage = v; }, ValueKind::kWord, PcPageNumbers},
    {"ebcdic", 0, "PAGE", kEbcdicHelp.view(), [](Options& o, std::string_view v) { o.ebcdic = v; },
     ValueKind::kWord, EbcdicPageNumbers},
    {"list-codepages", 0, "", "list the code pages and exit",
     [](Options& o, std::string_view) { o.list_codepages = true; }},
    {"pages", 0, "LIST", "answer in each page of LIST (pc, ebcdic, all, 866,1047)",
     [](Options& o, std::string_view v) { o.pages = v; }, ValueKind::kWord, PageListWords},
    {"guess", 0, "FILE", "rank the code pages FILE is most likely in (-: stdin)",
     [](Options& o, std::string_view v) { o.guess = v; }, ValueKind::kFile},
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

}  // namespace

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
      spec->apply(parsed.options, optarg != nullptr ? optarg : "");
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
      parsed.error = "unknown option '" + LongWord(argv[optind - 1]) + "'";
    }
    return parsed;
  }
  for (int i = optind; i < argc; ++i) parsed.options.operands.emplace_back(argv[i]);
  return parsed;
}

std::string HelpText() {
  std::string text =
      "Usage: codavert [OPTION]...\n"
      "  or:  codavert [--format=FORMAT] VALUE...\n"
      "  or:  codavert [--format=FORMAT] -s TEXT | -n PATTERN | -x HEX | --table\n"
      "  or:  codavert [--format=FORMAT] [--bytes-ebcdic] --bytes FILE\n"
      "  or:  codavert [--format=FORMAT] --guess FILE\n"
      "  or:  codavert --screen=NAME [--format=FORMAT]\n"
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
      "directory, else from the data directory ($CODAVERT_DATADIR, else\n"
      "  " CODAVERT_DATADIR
      ").\n"
      "Settings: CODAVERT_DATADIR, CODAVERT_PRINTER, CODAVERT_SOUND, CODAVERT_MOUSE,\n"
      "CODAVERT_CODEPAGE, CODAVERT_EBCDIC, ESCDELAY, NO_COLOR.\n"
      "See codavert(1) for the details.\n";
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

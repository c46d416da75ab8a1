// app: the program's entry: the options read, then the full screen, a query or
// a screen printed.
//
// CODAVERT: converts the 256 codes of the IBM PC character set between their
// decimal, hex, binary, EBCDIC, character, mnemonic and control-key views.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/options/options.h"
#include "app/tour/screen_tour.h"
#include "codes/code_table.h"
#include "codes/state.h"
#include "console/base/environment.h"
#include "console/base/file_streams.h"
#include "console/base/locale_text.h"
#include "console/base/visible_text.h"
#include "console/model/code_pages.h"
#include "console/model/screen_text.h"
#include "console/printer/printer_ports.h"
#include "console/terminal/locale_codeset.h"
#include "console/terminal/terminal_console.h"
#include "console/terminal/terminfo.h"
#include "core/program.h"
#include "query/guess_query.h"
#include "query/query.h"

namespace {

// Exit statuses.
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// Where the data files are looked for after the current directory.
std::string DataDir() {
  const std::string_view dir = codavert::EnvSetting("CODAVERT_DATADIR");
  return std::string(dir.empty() ? std::string_view(CODAVERT_DATADIR) : dir);
}

using codavert::kScreenFormats;
using codavert::ScreenFormat;
using codavert::ScreenFormatName;

// The usage error of a --format value that names none of the formats.
template <typename Names>
std::string UnknownFormat(const std::string& value, const Names& formats) {
  std::string error = "unknown format '" + value + "' (the formats:";
  for (const auto& f : formats) {
    error += ' ';
    error += f.name;
  }
  return error + ")";
}

// Whether the options name codes one by one: values, texts, names or bytes.
bool NamesCodes(const codavert::Options& o) {
  return !o.operands.empty() || !o.texts.empty() || !o.names.empty() || !o.hex_bytes.empty() ||
         !o.byte_files.empty();
}

// Whether the options name codes to print: those, or the table.
bool AsksForCodes(const codavert::Options& o) {
  return NamesCodes(o) || o.table;
}

// The screen --screen asks for and the form to print it in.
struct ScreenRequest {
  const codavert::TourStop* stop = nullptr;
  ScreenFormat format = kScreenFormats[0].format;
  // The pages the options chose; the defaults leave the stop's own.
  codavert::Pages pages;
};

// Reads --screen and --format into the request; a usage error when they are
// wrong. The request's stop stays empty when --screen is not given.
std::string ReadScreenRequest(const codavert::Options& o, ScreenRequest& r) {
  if (o.screen.empty()) return "";
  if (AsksForCodes(o)) {
    return "--screen prints a screen: give it no values, no --string and no --table";
  }
  r.stop = codavert::FindTourStop(o.screen);
  if (r.stop == nullptr) {
    std::string error = "unknown screen '" + o.screen + "' (the screens:";
    for (const codavert::TourStop& stop : codavert::ScreenTour()) {
      error += ' ';
      error += stop.name;
    }
    return error + ")";
  }
  if (o.format.empty()) return "";
  for (const ScreenFormatName& f : kScreenFormats) {
    if (f.name == o.format) {
      r.format = f.format;
      return "";
    }
  }
  return UnknownFormat(o.format, kScreenFormats);
}

// Writes a one-line message to standard error. The message may carry text
// from the environment (TERM), a file or the command line, so it goes out
// in visible form.
void Complain(std::string_view message) {
  const auto charset =
      codavert::LocaleIsUtf8() ? codavert::VisibleCharset::kUtf8 : codavert::VisibleCharset::kAscii;
  const std::string line = "codavert: " + codavert::VisibleText(message, charset) + "\n";
  std::fputs(line.c_str(), stderr);
}

// Writes text to standard output and sees that it got there; a failed
// write (standard output closed, a full disk) is reported. False then.
bool PrintOut(std::string_view text) {
  codavert::FdOutput out(1);
  if (out.Write(text) && out.Flush()) return true;
  Complain(std::string("standard output: ") + std::strerror(out.error()));
  return false;
}

// Prints the requested screen to standard output; false when that failed
// (and was reported).
bool PrintScreen(const ScreenRequest& r) {
  const codavert::TourStop& stop = *r.stop;
  const codavert::Screen screen =
      codavert::TourScreen(stop, DataDir(), "", r.pages.AreDefault() ? nullptr : &r.pages);
  std::string out;
  switch (r.format) {
    case ScreenFormat::kText:
      out = codavert::ScreenText(screen);
      break;
    case ScreenFormat::kAnsi:
      out = codavert::ScreenText(screen, codavert::TextAttributes::kAnsi);
      break;
    case ScreenFormat::kSvg:
      out = codavert::TourPicture(stop, screen);
      break;
  }
  return PrintOut(out);
}

// The code pages a run uses, as the options (first) and the settings
// CODAVERT_CODEPAGE and CODAVERT_EBCDIC choose them. The PC page, when not
// the built-in one, is built here and lives as long as this.
struct ChosenPages {
  std::optional<codavert::PcPage> built;
  codavert::Pages pages;
};

// The page an option or else a setting names among pages; a usage error
// when the one given names none of them. An empty setting counts as unset.
std::string ReadPage(const std::optional<std::string>& option, const char* setting,
                     std::span<const codavert::PageName> pages, std::string_view what,
                     const codavert::PageName*& page) {
  const std::string_view from_setting = codavert::EnvSetting(setting);
  if (!option && from_setting.empty()) return "";
  const std::string number = option ? *option : std::string(from_setting);
  page = codavert::FindPage(pages, number);
  if (page != nullptr) return "";
  return std::string(option ? "" : std::string(setting) + ": ") + "unknown " + std::string(what) +
         " '" + number + "' (the " + std::string(what) + "s: " + codavert::PageNumbers(pages) + ")";
}

// Reads the pages into chosen; a usage error when one names no page.
std::string ReadPages(const codavert::Options& o, ChosenPages& chosen) {
  const codavert::PageName* pc = &codavert::kDefaultPcPage;
  const codavert::PageName* ebcdic = &codavert::kDefaultEbcdicPage;
  std::string error =
      ReadPage(o.codepage, "CODAVERT_CODEPAGE", codavert::kPcPages, "code page", pc);
  if (error.empty()) {
    error = ReadPage(o.ebcdic, "CODAVERT_EBCDIC", codavert::kEbcdicPages, "EBCDIC page", ebcdic);
  }
  if (!error.empty()) return error;
  if (pc != &codavert::kDefaultPcPage) {
    chosen.built = codavert::PcPage::Build(*pc);
    chosen.pages.pc = &*chosen.built;
  }
  chosen.pages.ebcdic = ebcdic;
  return "";
}

// The --list-codepages text: each page with one line on it.
std::string PageList() {
  std::string text;
  const auto list = [&](std::string_view heading, std::span<const codavert::PageName> pages) {
    text += std::string(heading) + "\n";
    for (const codavert::PageName& p : pages) {
      std::string number(p.number);
      number.resize(10, ' ');
      text += "  " + number + std::string(p.description) + "\n";
    }
  };
  list("PC code pages, the glyphs (--codepage, CODAVERT_CODEPAGE):", codavert::kPcPages);
  list("EBCDIC code pages, the EBCDIC view (--ebcdic, CODAVERT_EBCDIC):", codavert::kEbcdicPages);
  return text;
}

// How a run on the terminal ended.
struct Outcome {
  int status = 0;
  int signal = 0;  // the signal that ended it, raised again once the terminal is back
  // The message for standard error once the terminal is back; empty: none.
  std::string report;
};

// Runs the program on the terminal; the terminal is given back before this
// returns, whatever the way out.
Outcome RunOnTerminal(const codavert::Pages& pages) {
  codavert::TerminalConsole con;
  con.SetDataDir(DataDir());
  con.SetPrinter(
      codavert::OpenPrinterPort(codavert::EnvSetting("CODAVERT_PRINTER"), &con.end_watch()));
  codavert::State st;
  st.pages = pages;
  try {
    if (std::optional<int> fatal = codavert::RunProgram(con, st)) {
      return {kExitFailure, 0, codavert::ValueFileErrorReport(con.files(), *fatal)};
    }
  } catch (const codavert::QuitRequested&) {
  } catch (const codavert::TerminalGone&) {
    return {kExitFailure, 0, ""};
  } catch (const codavert::Terminated& e) {
    return {kExitFailure, e.signal, ""};
  }
  return {};
}

// Whether the command line asks for a query instead of the screen.
bool WantsQuery(const codavert::Options& o) {
  return o.screen.empty() && !o.guess && (AsksForCodes(o) || !o.format.empty() || o.bytes_ebcdic);
}

// The code set of the locale, for a query's arguments, standard input and
// text output; "" for UTF-8. The locale's name tells most, without loading
// the locale: a query that needs nothing of it starts faster.
std::string QueryCodeset() {
  const std::string_view name = codavert::LocaleSetting();
  if (name.empty() || name == "C" || name == "POSIX") return "";
  const std::size_t dot = name.find('.');
  if (dot != std::string_view::npos &&
      codavert::CodesetIsUtf8OrAscii(name.substr(dot + 1, name.find('@', dot) - dot - 1))) {
    return "";
  }
  return codavert::LocaleCodeset();
}

// Builds the query the options ask for; a usage error when they disagree.
std::string ReadQuery(const codavert::Options& o, codavert::QueryRequest& q) {
  if (!AsksForCodes(o)) {
    return o.bytes_ebcdic ? "--bytes-ebcdic needs -x or --bytes"
                          : "--format needs values, --string, --table or --screen";
  }
  if (!o.format.empty()) {
    const std::optional<codavert::Format> f = codavert::ParseFormat(o.format);
    if (!f) return UnknownFormat(o.format, codavert::kFormatNames);
    q.format = *f;
  }
  if (o.table && NamesCodes(o)) {
    return "--table prints every code: give it no values and no --string";
  }
  q.codeset = QueryCodeset();
  // What the command line brings is text in the locale's code set.
  const auto utf8 = [&q](const std::vector<std::string>& args) {
    std::vector<std::string> out;
    for (const std::string& a : args) out.push_back(codavert::Utf8FromCodeset(a, q.codeset));
    return out;
  };
  q.values = utf8(o.operands);
  q.texts = utf8(o.texts);
  q.names = utf8(o.names);
  q.hex_bytes = o.hex_bytes;
  q.byte_files = o.byte_files;
  q.bytes_ebcdic = o.bytes_ebcdic;
  q.table = o.table;
  if (o.pages) {
    codavert::PageList list = codavert::ReadPageList(*o.pages);
    if (!list.error.empty()) return "--pages: " + list.error;
    q.across = std::move(list.pages);
  }
  return codavert::QueryRequestError(q);
}

// Builds the guess the options ask for; a usage error when they disagree.
std::string ReadGuess(const codavert::Options& o, codavert::GuessRequest& g) {
  if (AsksForCodes(o) || o.bytes_ebcdic || o.pages || !o.screen.empty()) {
    return "--guess ranks the pages of one file: give it no values, --string, --table, "
           "--pages or --screen";
  }
  if (!o.format.empty()) {
    const std::optional<codavert::Format> f = codavert::ParseFormat(o.format);
    if (!f) return UnknownFormat(o.format, codavert::kFormatNames);
    g.format = *f;
  }
  g.file = *o.guess;
  g.codeset = QueryCodeset();
  return "";
}

// A query's answer on standard output, written as it comes, and its
// reports on standard error.
class StdoutQueryOutput final : public codavert::QueryOutput {
 public:
  bool Write(std::string_view bytes) override { return out_.Write(bytes); }
  bool Flush() override { return out_.Flush(); }
  void Complain(std::string_view line) override;
  // The errno of the failed write; 0 when every write went out.
  int Close() {
    out_.Flush();
    return out_.error();
  }

 private:
  codavert::FdOutput out_{1};
};

void StdoutQueryOutput::Complain(std::string_view line) {
  // The records before the report go out first, so that the two streams
  // read in order on one terminal.
  out_.Flush();
  ::Complain(line);
}

// Answers a query on standard output as it goes, the terminal left alone.
// A failed write (standard output closed, a full disk) stops it at once,
// reported, with status 1; a reader that has gone ends it by SIGPIPE, as it
// ends any filter (or, where SIGPIPE is ignored, as a failed write).
int RunQueryToStdout(const codavert::QueryRequest& q) {
  StdoutQueryOutput out;
  const int status = codavert::RunQuery(q, DataDir(), out);
  if (const int error = out.Close(); error != 0) {
    Complain(std::string("standard output: ") + std::strerror(error));
    return kExitFailure;
  }
  return status;
}

// Ranks the pages of a file on standard output, as a query answers.
int RunGuessToStdout(const codavert::GuessRequest& g) {
  StdoutQueryOutput out;
  const int status = codavert::RunGuess(g, out);
  if (const int error = out.Close(); error != 0) {
    Complain(std::string("standard output: ") + std::strerror(error));
    return kExitFailure;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const codavert::ParsedArguments args = codavert::ParseArguments(argc, argv);
  std::vector<const codavert::PageName*> row_below_pages;
  std::string usage_error = args.error;
  codavert::QueryRequest query;
  const bool wants_query = WantsQuery(args.options);
  if (usage_error.empty() && wants_query && !args.options.help && !args.options.version) {
    usage_error = ReadQuery(args.options, query);
  }
  codavert::GuessRequest guess;
  const bool wants_guess = args.options.guess.has_value();
  if (usage_error.empty() && wants_guess && !args.options.help && !args.options.version) {
    usage_error = ReadGuess(args.options, guess);
  }
  ScreenRequest screen;
  if (usage_error.empty()) usage_error = ReadScreenRequest(args.options, screen);
  if (usage_error.empty() && args.options.pages && !wants_query && !wants_guess &&
      !args.options.help && !args.options.version && !args.options.list_codepages) {
    // The full screen's row below shows the current code in these pages.
    codavert::PageList list = codavert::ReadPageList(*args.options.pages);
    if (!list.error.empty()) usage_error = "--pages: " + list.error;
    row_below_pages = std::move(list.pages);
  }
  ChosenPages chosen;
  if (usage_error.empty() && !args.options.help && !args.options.version) {
    try {
      usage_error = ReadPages(args.options, chosen);
    } catch (const std::exception& e) {
      Complain(e.what());
      return kExitFailure;
    }
  }
  query.pages = chosen.pages;
  screen.pages = chosen.pages;
  if (!usage_error.empty()) {
    Complain(usage_error);
    std::fputs(codavert::kUsageHint.data(), stderr);
    return kExitUsage;
  }
  if (args.options.help) return PrintOut(codavert::HelpText()) ? 0 : kExitFailure;
  if (args.options.version) return PrintOut(codavert::VersionText()) ? 0 : kExitFailure;
  if (args.options.list_codepages) return PrintOut(PageList()) ? 0 : kExitFailure;
  if (screen.stop != nullptr) {
    try {
      return PrintScreen(screen) ? 0 : kExitFailure;
    } catch (const std::exception& e) {
      Complain(e.what());
      return kExitFailure;
    }
  }

  if (wants_guess) {
    try {
      return RunGuessToStdout(guess);
    } catch (const std::exception& e) {
      Complain(e.what());
      return kExitFailure;
    }
  }

  if (wants_query) {
    try {
      return RunQueryToStdout(query);
    } catch (const std::exception& e) {
      Complain(e.what());
      return kExitFailure;
    }
  }

  Outcome outcome;
  try {
    outcome = RunOnTerminal(chosen.pages);
  } catch (const std::exception& e) {
    Complain(e.what());
    return kExitFailure;
  }
  if (!outcome.report.empty()) Complain(outcome.report);
  if (outcome.signal != 0) {
    // Die of the signal, as the parent expects of a terminated program.
    std::signal(outcome.signal, SIG_DFL);
    std::raise(outcome.signal);
  }
  return outcome.status;
}

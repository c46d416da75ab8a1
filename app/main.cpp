// CODAVERT: converts the 256 codes of the IBM PC character set between their
// decimal, hex, binary, EBCDIC, character, mnemonic and control-key views.
//
// main only dispatches: app/options reads and checks the command line into a
// request, and each task below runs what it asks for.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/dump/dump_run.h"
#include "app/options/options.h"
#include "app/tour/screen_tour.h"
#include "codes/code_table.h"
#include "console/base/environment.h"
#include "console/base/file_streams.h"
#include "console/base/file_window.h"
#include "console/base/visible_text.h"
#include "console/model/screen_text.h"
#include "console/printer/printer_ports.h"
#include "console/terminal/locale_codeset.h"
#include "console/terminal/terminal_console.h"
#include "core/program.h"
#include "query/guess_query.h"
#include "query/query.h"

namespace {

using codavert::kExitFailure;
using codavert::kExitUsage;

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
bool PrintScreen(const codavert::Request& r) {
  const codavert::TourStop& stop = *r.screen.stop;
  const codavert::Screen screen =
      codavert::TourScreen(stop, r.data_dir, "", r.pages.AreDefault() ? nullptr : &r.pages);
  std::string out;
  switch (r.screen.format) {
    case codavert::ScreenFormat::kText:
      out = codavert::ScreenText(screen);
      break;
    case codavert::ScreenFormat::kAnsi:
      out = codavert::ScreenText(screen, codavert::TextAttributes::kAnsi);
      break;
    case codavert::ScreenFormat::kSvg:
      out = codavert::TourPicture(stop, screen);
      break;
  }
  return PrintOut(out);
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
Outcome RunOnTerminal(const codavert::Request& r) {
  codavert::TerminalConsole con;
  con.SetDataDir(r.data_dir);
  con.SetPrinter(
      codavert::OpenPrinterPort(codavert::EnvSetting("CODAVERT_PRINTER"), &con.end_watch()));
  codavert::Session session(codavert::CodeTable{r.pages});
  session.file.name = r.open;
  session.row_below = codavert::ReadRowBelowPages(r.row_below_pages);
  // --panes chooses the file screen's text panes as it chooses the dump's.
  session.file.panes = r.dump.panes;
  try {
    if (std::optional<int> fatal = codavert::RunProgram(con, session)) {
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
int RunQueryToStdout(const codavert::Request& r) {
  StdoutQueryOutput out;
  const int status = codavert::RunQuery(r.query, r.data_dir, out);
  if (const int error = out.Close(); error != 0) {
    Complain(std::string("standard output: ") + std::strerror(error));
    return kExitFailure;
  }
  return status;
}

// Ranks the pages of a file on standard output, as a query answers.
int RunGuessToStdout(const codavert::Request& r) {
  StdoutQueryOutput out;
  const int status = codavert::RunGuess(r.guess, out);
  if (const int error = out.Close(); error != 0) {
    Complain(std::string("standard output: ") + std::strerror(error));
    return kExitFailure;
  }
  return status;
}

// The full screen, and the signal that ended it raised again once the
// terminal is back.
int RunFullScreen(const codavert::Request& r) {
  // What the file screen cannot show is turned away before the terminal is
  // taken.
  if (const std::string refusal = r.open.empty() ? "" : codavert::WindowRefusal(r.open);
      !refusal.empty()) {
    Complain(refusal);
    return kExitFailure;
  }
  const Outcome outcome = RunOnTerminal(r);
  if (!outcome.report.empty()) Complain(outcome.report);
  if (outcome.signal != 0) {
    // Die of the signal, as the parent expects of a terminated program.
    std::signal(outcome.signal, SIG_DFL);
    std::raise(outcome.signal);
  }
  return outcome.status;
}

// Dumps the file on standard output as it is read. A file that cannot be
// opened or read, or a failed write, is reported, with status 1; a reader
// that has gone ends it by SIGPIPE at once (where SIGPIPE is ignored, as a
// failed write).
int RunDumpToStdout(const codavert::DumpRequest& r) {
  std::unique_ptr<codavert::ByteInput> in = codavert::OpenByteInput(r.file);
  const bool colored =
      codavert::WantsColor(r.color, codavert::IsTerminal(1), codavert::EnvSetting("NO_COLOR"));
  const codavert::DumpLook look = codavert::LookOf(r, colored);
  codavert::FdOutput out(1);
  const int status = codavert::RunDump(
      r, *in, look, [&out](std::string_view bytes) { return out.Write(bytes) && out.Flush(); },
      [&out](std::string_view line) {
        out.Flush();
        Complain(line);
      });
  if (out.Flush(); out.error() != 0) {
    Complain(std::string("standard output: ") + std::strerror(out.error()));
    return kExitFailure;
  }
  return status;
}

// Runs the task the request holds; its exit status.
int Run(const codavert::Request& r) {
  using codavert::Task;
  switch (r.task) {
    case Task::kHelp:
      return PrintOut(codavert::HelpText()) ? 0 : kExitFailure;
    case Task::kVersion:
      return PrintOut(codavert::VersionText()) ? 0 : kExitFailure;
    case Task::kListCodepages:
      return PrintOut(codavert::PageList()) ? 0 : kExitFailure;
    case Task::kPrintScreen:
      return PrintScreen(r) ? 0 : kExitFailure;
    case Task::kQuery:
      return RunQueryToStdout(r);
    case Task::kGuess:
      return RunGuessToStdout(r);
    case Task::kDump:
      return RunDumpToStdout(r.dump);
    case Task::kFullScreen:
    case Task::kAny:
      break;
  }
  return RunFullScreen(r);
}

}  // namespace

int main(int argc, char** argv) {
  // No exception leaves main: what one says is the run's one line on
  // standard error.
  try {
    const codavert::CheckedRequest checked = codavert::ReadRequest(argc, argv);
    if (checked.status != 0) {
      Complain(checked.error);
      if (checked.status == kExitUsage) std::fputs(codavert::kUsageHint.data(), stderr);
      return checked.status;
    }
    return Run(checked.request);
  } catch (const std::exception& e) {
    Complain(e.what());
  } catch (...) {
    Complain("unexpected failure");
  }
  return kExitFailure;
}

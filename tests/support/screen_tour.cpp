// The tour of the screens.
#include "tests/support/screen_tour.h"

#include <filesystem>

#include "codes/state.h"
#include "console/base/error.h"
#include "console/base/key_codes.h"
#include "tests/support/program_harness.h"
#include "tests/support/scripted_console.h"

namespace codavert::testing {

namespace {

// The directory every stop runs in: the shell's prompt shows it.
constexpr std::string_view kTourDirectory = "/";

// The keys of a typed text, one character each.
std::vector<std::string> Typed(std::string_view text) {
  std::vector<std::string> keys;
  // One key a character: "d65" becomes "d", "6", "5".
  for (char ch : text) keys.emplace_back(1, ch);
  return keys;
}

std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> keys;
  for (auto& part : parts) keys.insert(keys.end(), part.begin(), part.end());
  return keys;
}

// Makes a directory current for its lifetime.
class InDirectory {
 public:
  // The old directory is saved before the change, so the destructor can go back to it.
  explicit InDirectory(const std::filesystem::path& dir) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~InDirectory() {
    std::error_code ec;
    std::filesystem::current_path(old_, ec);
  }
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;

 private:
  std::filesystem::path old_;
};

}  // namespace

const std::vector<TourStop>& ScreenTour() {
  const std::string enter(key::kEnter);
  // The main screen's first key only dismisses the start screen.
  const std::string start = " ";
  // Built on the first call and kept, so the returned reference stays valid for the rest of the
  // run.
  static const std::vector<TourStop> tour = {
      {"start", "The start screen while the code table loads", {}},
      {"main", "The main screen, showing code 3 (ETX) after three presses of N",
       Join({{start}, Typed("nnn")})},
      {"entry", "The decimal entry field open with 65 typed", Join({{start}, Typed("d65")})},
      {"hex-chart", "The hex chart of all 256 codes", {start, "x"}},
      {"binary-chart", "The binary chart of all 256 codes", {start, "i"}},
      {"print", "The printer dialog of the printed conversion chart", {start, "t"}},
      {"definition", "The definition of the mnemonic ETX",
       Join({{start}, Typed("nnn"), {"f", "u"}})},
      {"help", "Help page 1", {start, "l"}},
      {"shell", "The command shell after one command",
       Join({{start, "r"}, Typed("echo Hello from the shell"), {enter}}), TourSetup::kRunCommands},
      {"error",
       "The error box: the printer has run out of paper",
       {start, "t", enter},
       TourSetup::kPaperOut},
  };
  return tour;
}

Screen TourScreen(const TourStop& stop) {
  // Declared before the console, so it is destroyed after it: the directory changes back only once
  // the console is gone.
  InDirectory in(kTourDirectory);
  ScriptedConsole con;
  con.SetDataDir(ShippedDataDir());
  // A limit of 0 bytes makes the first byte sent fail, before anything is recorded.
  if (stop.setup == TourSetup::kPaperOut) con.FailPrinterAt(0, err::kOutOfPaper);
  if (stop.setup == TourSetup::kRunCommands) con.run_commands = true;
  // The whole script is queued before the run, since the program reads from it without returning
  // here.
  for (const std::string& k : stop.keys) con.Key(k);
  State st;
  // The result is not needed: a stop is normally reached when the program asks for a key after the
  // last one. With no keys at all, that is its first read.
  RunScript(con, st);
  // Returned by value, because the console that holds the screen ends with this function.
  return con.screen();
}

}  // namespace codavert::testing

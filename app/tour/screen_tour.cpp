// The tour of the screens.
#include "app/tour/screen_tour.h"

#include <map>
#include <optional>
#include <stdexcept>

#include "codes/code_table.h"
#include "console/base/current_directory.h"
#include "console/base/key_codes.h"
#include "console/model/screen_picture.h"
#include "console/offscreen/offscreen_console.h"
#include "core/program.h"

namespace codavert {

namespace {

// The keys of a typed text, one character each.
std::vector<std::string> Typed(std::string_view text) {
  std::vector<std::string> keys;
  for (char ch : text) keys.emplace_back(1, ch);
  return keys;
}

std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> keys;
  for (auto& part : parts) keys.insert(keys.end(), part.begin(), part.end());
  return keys;
}

// The pages a stop is shown on; a PC page is built once and kept for the
// screens that show it.
Pages StopPages(const TourStop& stop) {
  Pages pages;
  if (!stop.codepage.empty()) {
    static std::map<std::string_view, PcPage> built;
    auto it = built.find(stop.codepage);
    if (it == built.end()) {
      it = built.emplace(stop.codepage, PcPage::Build(*FindPage(kPcPages, stop.codepage))).first;
    }
    pages.pc = &it->second;
  }
  if (!stop.ebcdic.empty()) pages.ebcdic = FindPage(kEbcdicPages, stop.ebcdic);
  return pages;
}

}  // namespace

const std::vector<TourStop>& ScreenTour() {
  const std::string enter(key::kEnter);
  // The main screen's first key only dismisses the start screen.
  const std::string start = " ";
  static const std::vector<TourStop> tour = {
      {"start", "The start screen while the code table loads", {}},
      {"main", "The main screen, showing code 3 (ETX) after three presses of N",
       Join({{start}, Typed("nnn")})},
      {"pages",
       "The main screen on code page 866 and EBCDIC page 1047, showing code 128 (Cyrillic A)",
       Join({{start}, Typed("d128"), {enter}}), true, "866", "1047"},
      {"entry", "The decimal entry field open with 65 typed", Join({{start}, Typed("d65")})},
      {"hex-chart", "The hex chart of all 256 codes", {start, "x"}},
      {"binary-chart", "The binary chart of all 256 codes", {start, "i"}},
      {"print", "The printer dialog of the printed conversion chart", {start, "t"}},
      {"definition", "The definition of the mnemonic ETX",
       Join({{start}, Typed("nnn"), {"f", "u"}})},
      {"help", "Help page 1", {start, "l"}},
      {"shell", "The command shell after one command",
       Join({{start, "r"}, Typed("echo Hello from the shell"), {enter}}), false},
      {"error", "The error box: the printer does not answer", {start, "t", enter}, false},
      // Not compared on a terminal here: the name it shows is the one
      // given, and the file screen's own tests hold the terminal to it.
      {"file",
       "The file screen of --open: the shipped sample file, the cursor on its é (byte 82 at 5D)",
       Join({{start, "g"}, Typed("5d"), {enter}}), false, "", "", kSampleFile},
  };
  return tour;
}

std::vector<std::string> TourArguments(const TourStop& stop) {
  std::vector<std::string> args;
  if (!stop.codepage.empty()) args.push_back("--codepage=" + std::string(stop.codepage));
  if (!stop.ebcdic.empty()) args.push_back("--ebcdic=" + std::string(stop.ebcdic));
  return args;
}

const TourStop* FindTourStop(std::string_view name) {
  for (const TourStop& stop : ScreenTour())
    if (stop.name == name) return &stop;
  return nullptr;
}

Screen TourScreen(const TourStop& stop, const std::string& data_dir, std::string_view directory,
                  const Pages* pages) {
  InDirectory in(stop.open.empty() ? directory : std::string_view(data_dir));
  // Without the value file every screen would be the error box's way out:
  // the run is refused with the file's report instead.
  CodeTable loaded;
  if (std::optional<std::string> report = LoadCodeTableFrom(data_dir, loaded)) {
    throw std::runtime_error(*report);
  }
  OffscreenConsole con(stop.keys);
  con.SetDataDir(data_dir);
  Session session(CodeTable(pages != nullptr ? *pages : StopPages(stop)));
  session.file.name = stop.open;
  try {
    RunProgram(con, session);
  } catch (const KeysRunOut&) {
    // The program waits for a key here: the screen is the stop's.
  }
  return con.screen();
}

std::string TourPicture(const TourStop& stop, const Screen& screen) {
  return ScreenSvg(screen, "CODAVERT: " + std::string(stop.title));
}

}  // namespace codavert

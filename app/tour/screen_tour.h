// The tour of the screens: the keys that bring the program, on a console
// without a terminal, to each of its screens. The pictures in docs/ are
// drawn from it, codavert --screen prints one of its screens, and the tests
// hold the pictures and the terminal to it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "codes/code_table.h"
#include "console/model/screen.h"

namespace codavert {

// The file the file screen's stop shows, shipped beside the data files.
inline constexpr std::string_view kSampleFile = "sample.txt";

struct TourStop {
  // The screen's name (and the picture's file name without ".svg").
  std::string_view name;
  // What the screen shows, as the picture's title.
  std::string_view title;
  // The keys from the start; the program waits for the next one there.
  std::vector<std::string> keys;
  // Whether a terminal given the same keys shows the same screen: not
  // where the stop needs the console's missing printer, or its shell.
  bool same_on_terminal = true;
  // The PC and EBCDIC code pages the screen is shown on ("": the default).
  std::string_view codepage = "";
  std::string_view ebcdic = "";
  // The file the stop opens (--open), a name in the data directory, in
  // which the run then takes place, so that the screen shows the name
  // alone; "": none.
  std::string_view open = "";
};

// The stops, in the order a new user meets the screens.
const std::vector<TourStop>& ScreenTour();

// The stop of that name; nullptr when there is none.
const TourStop* FindTourStop(std::string_view name);

// The command-line options that choose a stop's code pages (none for the
// defaults).
std::vector<std::string> TourArguments(const TourStop& stop);

// The directory the pictures are drawn in, so that the command shell's
// prompt is the same on every machine.
inline constexpr std::string_view kPictureDirectory = "/";

// The screen at a stop, with the data files of data_dir, the clock at 12:00
// on 01-01-2026 and no printer, on the stop's code pages unless pages are
// given. The run takes place in directory (the current one when empty),
// which is made current again afterwards. Throws std::runtime_error with the
// value file's report when it cannot be read.
Screen TourScreen(const TourStop& stop, const std::string& data_dir,
                  std::string_view directory = "", const Pages* pages = nullptr);

// The forms codavert --screen prints a stop's screen in.
enum class ScreenFormat { kText, kAnsi, kSvg };

struct ScreenFormatName {
  std::string_view name;
  ScreenFormat format;
};
// The first is the default.
inline constexpr ScreenFormatName kScreenFormats[] = {
    {"text", ScreenFormat::kText}, {"ansi", ScreenFormat::kAnsi}, {"svg", ScreenFormat::kSvg}};

// The picture of a stop's screen: an SVG image titled with what it shows.
std::string TourPicture(const TourStop& stop, const Screen& screen);

}  // namespace codavert

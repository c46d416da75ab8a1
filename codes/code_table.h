// The code table: loading it from the value file ascii.val, and finding the
// code whose view holds a text.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "codes/state.h"
#include "console/files/data_files.h"

namespace codavert {

// The value file's name, looked for as DataFiles::Open looks for a name.
inline constexpr std::string_view kValueFile = "ascii.val";

// Fills rows 1..256 of the code table from ascii.val, opened through files
// and read with its field reader, calling on_code with each row as it is
// filled (the start screen counts them); throws ConsoleError (53 missing,
// 62 too short, 7 field too long). The file is closed when it returns. On
// pages other than the defaults (437 and 037) the EBCDIC column is that of
// the chosen pages, made in memory: the file holds the defaults' only.
void LoadCodeTable(DataFiles& files, State& st, const std::function<void(int row)>& on_code = {});

// Puts a loaded code table on other pages: st's pages become pages and, when
// they differ, its EBCDIC column that of the new pair, made from iconv as
// LoadCodeTable makes a pair's other than the defaults.
void UsePages(State& st, const Pages& pages);

// One line (without its line end) saying why the value file could not be
// read: its name, the error's number and meaning, the file read when one was
// found, and where it was looked for. The paths stand as they are: show the
// line in visible form.
std::string ValueFileErrorReport(const DataFiles& files, int number);

// Fills the code table (on st's pages) from the value file of the current
// directory or of data_dir, read from the disk; the error's report
// (ValueFileErrorReport) when the file cannot be read.
std::optional<std::string> LoadCodeTableFrom(std::string_view data_dir, State& st);

// The last of rows 1..last_row whose view equals text; none when no row does.
std::optional<int> FindRow(const State& st, View column, std::string_view text, int last_row);

}  // namespace codavert

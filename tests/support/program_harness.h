// Test support: running the program on the scripted console with the shipped
// data or with fixture files in a temporary directory, and comparing screens.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "codes/code_table.h"
#include "tests/support/scripted_console.h"
#include "ui/session.h"

namespace codavert::testing {

// The data directory shipped with the program.
std::string ShippedDataDir();

// The code table loaded from the shipped value file.
CodeTable ShippedTable();

// A temporary directory made the current directory for the test's lifetime.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // Writes a file in the directory.
  void Write(std::string_view name, std::string_view bytes) const;

 private:
  std::filesystem::path path_;
  std::filesystem::path old_cwd_;
};

// The bytes of a file ("" when it cannot be read).
std::string ReadFile(const std::string& path);

// A value file in which codes 65 and 200 share an EBCDIC view and codes 5,
// 128 and 129 a mnemonic; code 200 alone has the mnemonic XYZ. Every other
// view is "-", which no search finds.
std::string SharedViewsFile();

// The fields of a process's /proc/PID/stat after its command's name, from
// its state on; "" when the process is gone.
std::string ProcessStat(int pid);

// The processes of a process group that have not ended (a zombie counts as
// ended), read from /proc.
std::vector<int> LiveGroupMembers(int group);

// Runs the program until the script runs out (or the program ends).
// Returns true when the program ended by itself.
bool RunScript(ScriptedConsole& con, Session& s);

// The UTF-8 glyphs of count cells of a row, from column col.
std::string CellsText(const ScriptedConsole& con, int row, int col, int count);

// Splits UTF-8 text into its glyphs.
std::vector<std::string> Glyphs(std::string_view line);

// Splits UTF-8 text into its lines (a picture of the screen).
std::vector<std::string> Lines(std::string_view text);

// Splits text at each sep; a sep at the end starts no further part.
std::vector<std::string> SplitOn(const std::string& text, char sep);

// The codes of a query's TSV answer, in order (the first field of each line
// after the header).
std::vector<int> TsvCodes(const std::string& tsv);

// What a shell command writes to standard output ("" when it cannot be
// run).
std::string CommandOutput(const std::string& command);

}  // namespace codavert::testing

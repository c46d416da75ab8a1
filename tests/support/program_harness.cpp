// Test support for program runs.
#include "tests/support/program_harness.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>

#include "codes/code_table.h"
#include "console/model/cp437.h"
#include "console/model/screen_text.h"
#include "core/program.h"

namespace codavert::testing {

// Supplies fixtures and small parsers for tests: the shipped data and its code table, a temporary
// working directory, process facts from /proc and text helpers. LiveGroupMembers looks at
// processes through ProcessStat, which reads through ReadFile, so a process that ends midway shows
// up as an empty string and is skipped. TempDir changes the current directory of the whole
// process, so nested ones must end in the reverse order of their making. RunScript turns the end
// of the key script into a return value.
std::string ShippedDataDir() {
  return std::string(CODAVERT_SOURCE_DIR) + "/data";
}

// A console is made only for the files object that the loader reads through; no keys are scripted
// and no program runs.
CodeTable ShippedTable() {
  ScriptedConsole con;
  con.SetDataDir(ShippedDataDir());
  CodeTable table;
  LoadCodeTable(con.files(), table);
  return table;
}

std::string ProcessStat(int pid) {
  const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  // The name may hold spaces and parentheses; the last ')' ends it.
  const std::size_t close_paren = stat.rfind(')');
  // Steps over the parenthesis and the space after it: in "7 (a b) S 1" the last ')' is at 6, so
  // the result starts at 8, with S. The size test matters because substr throws on a start past
  // the end.
  if (close_paren == std::string::npos || close_paren + 2 > stat.size()) return "";
  return stat.substr(close_paren + 2);
}

std::vector<int> LiveGroupMembers(int group) {
  std::vector<int> out;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    // Names such as "self" are not process ids, and stoi would throw on them.
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string stat = ProcessStat(std::stoi(name));
    // The state, the parent, the process group.
    char state = 0;
    int parent = 0;
    int pgrp = 0;
    if (std::sscanf(stat.c_str(), " %c %d %d", &state, &parent, &pgrp) != 3) continue;
    if (pgrp == group && state != 'Z' && state != 'X') out.push_back(std::stoi(name));
  }
  return out;
}

TempDir::TempDir() : old_cwd_(std::filesystem::current_path()) {
  std::random_device rd;
  for (;;) {
    path_ = std::filesystem::temp_directory_path() / ("codavert-test-" + std::to_string(rd()));
    // False means that the name is already taken, so another number is drawn; any other failure
    // throws and ends the loop.
    if (std::filesystem::create_directory(path_)) break;
  }
  std::filesystem::current_path(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // Leaves the directory before removing it. The error codes keep exceptions from escaping the
  // destructor.
  std::filesystem::current_path(old_cwd_, ec);
  std::filesystem::remove_all(path_, ec);
}

void TempDir::Write(std::string_view name, std::string_view bytes) const {
  std::ofstream out(path_ / name, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::string& path) {
  // istream::read, not an istreambuf_iterator: a failed read (a /proc file
  // whose process ended after the open gives ESRCH) throws out of the
  // iterator, but only sets badbit here.
  std::ifstream in(path, std::ios::binary);
  std::string bytes;
  std::array<char, 65536> buf;
  // The last block is usually short: read fails there, but gcount still tells what came. A file of
  // 70000 bytes arrives as 65536 and then 4464.
  while (in.read(buf.data(), buf.size()) || in.gcount() > 0) {
    bytes.append(buf.data(), static_cast<std::size_t>(in.gcount()));
  }
  return in.bad() ? "" : bytes;
}

std::string SharedViewsFile() {
  std::string out;
  for (int code = 0; code < 256; ++code) {
    const char* ebcdic = code == 65 || code == 200 ? "\"   C1   \"" : "-";
    const char* mnemonic = code == 5 || code == 128 || code == 129 ? "\"  ABC \""
                           : code == 200                           ? "\"  XYZ \""
                                                                   : "-";
    out += std::string("-,-,-,") + ebcdic + ",-," + mnemonic + ",-\n";
  }
  return out;
}

bool RunScript(ScriptedConsole& con, Session& s) {
  try {
    RunProgram(con, s);
    return true;
  } catch (const ScriptExhausted&) {
    return false;
  }
}

std::string CellsText(const ScriptedConsole& con, int row, int col, int count) {
  return RowText(con.screen(), row, col, count);
}

std::vector<std::string> Glyphs(std::string_view line) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < line.size();) {
    const auto b = static_cast<unsigned char>(line[i]);
    // The lead byte gives the length: ♪ is E2 99 AA, and E2 gives 3. A stray continuation byte
    // counts as one glyph.
    const std::size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    out.emplace_back(line.substr(i, n));
    i += n;
  }
  return out;
}

std::vector<std::string> SplitOn(const std::string& text, char sep) {
  std::vector<std::string> out;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, sep)) out.push_back(part);
  return out;
}

std::vector<int> TsvCodes(const std::string& tsv) {
  std::vector<int> codes;
  const std::vector<std::string> lines = SplitOn(tsv, '\n');
  for (std::size_t i = 1; i < lines.size(); ++i) {
    codes.push_back(std::stoi(lines[i].substr(0, lines[i].find('\t'))));
  }
  return codes;
}

std::string CommandOutput(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  if (!pipe) return out;
  std::array<char, 4096> buf;
  while (std::size_t n = std::fread(buf.data(), 1, buf.size(), pipe.get()))
    out.append(buf.data(), n);
  return out;
}

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // With a newline at the end, start equals size() once more and yields an empty last line, which
  // the trimming below drops again.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    out.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

}  // namespace codavert::testing

// The layering check: reads the table of layers (layers.txt: a folder, the
// folders its files may include, and after " -- " what it holds, bottom
// layer first) and every quoted include of every source file in those
// folders, and fails on any include the table does not allow. It also fails
// on a table that names a folder above its own line (a cycle in the making),
// on a layer without what it holds, on a source folder that is in no layer,
// so that new code cannot slip past the table, on a file that begins by
// saying what its folder holds (layers.txt alone says it), and, given a
// README, on a layout table there that says other than layers.txt.
//
// usage: check_layers [--readme README] ROOT [TABLE]
//        check_layers --readme-table ROOT [TABLE]
//   (TABLE defaults to ROOT/layers.txt; --readme-table prints the README's
//   layout table as layers.txt makes it)
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Top-level folders whose code is not a layer of the program: test code, the
// benchmarks, the fuzzers and the build tools may include any layer.
const std::set<std::string> kOutsideLayers = {"tests", "bench", "fuzz", "tools", "debian", "docs"};

struct Layer {
  std::string folder;
  // In the table's order, for the README's table.
  std::vector<std::string> may_include;
  std::string holds;
};

// The separator of a layer's line before what the folder holds.
constexpr std::string_view kHoldsMark = " -- ";

bool IsSource(const fs::path& p) {
  const std::string ext = p.extension().string();
  return ext == ".h" || ext == ".cpp" || ext == ".c";
}

// The folder of an include path: "console/model" for "console/model/cp437.h",
// "" for a bare name.
std::string FolderOf(const std::string& include) {
  const auto slash = include.rfind('/');
  return slash == std::string::npos ? "" : include.substr(0, slash);
}

// The quoted include of a line, or "" when it has none.
std::string QuotedInclude(const std::string& line) {
  std::size_t i = line.find_first_not_of(" \t");
  if (i == std::string::npos || line[i] != '#') return "";
  i = line.find_first_not_of(" \t", i + 1);
  if (i == std::string::npos || line.compare(i, 7, "include") != 0) return "";
  i = line.find_first_not_of(" \t", i + 7);
  if (i == std::string::npos || line[i] != '"') return "";
  const auto end = line.find('"', i + 1);
  if (end == std::string::npos) return "";
  return line.substr(i + 1, end - i - 1);
}

int problems = 0;

void Report(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  ++problems;
}

std::vector<Layer> ReadTable(const fs::path& table) {
  std::ifstream in(table);
  if (!in) {
    Report("cannot read the table of layers " + table.string());
    return {};
  }
  std::vector<Layer> layers;
  std::set<std::string> below;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.starts_with("#")) continue;
    Layer layer;
    if (const auto mark = line.find(kHoldsMark); mark != std::string::npos) {
      layer.holds = line.substr(mark + kHoldsMark.size());
      line.resize(mark);
    }
    std::istringstream words(line);
    if (!(words >> layer.folder)) continue;
    const std::string where = table.string() + ":" + std::to_string(number) + ": ";
    if (below.count(layer.folder) != 0) Report(where + layer.folder + " is listed twice");
    if (layer.holds.empty()) Report(where + layer.folder + " does not say what it holds");
    for (std::string w; words >> w;) {
      if (below.count(w) == 0)
        Report(where + layer.folder + " may include " + w + ", which is not below it");
      layer.may_include.push_back(w);
    }
    below.insert(layer.folder);
    layers.push_back(std::move(layer));
  }
  return layers;
}

bool MayInclude(const Layer& layer, const std::string& folder) {
  return std::find(layer.may_include.begin(), layer.may_include.end(), folder) !=
         layer.may_include.end();
}

void CheckFile(const fs::path& root, const fs::path& file, const Layer& layer,
               const std::set<std::string>& known) {
  std::ifstream in(file);
  std::string line;
  int number = 0;
  const std::string name = fs::relative(file, root).string();
  while (std::getline(in, line)) {
    ++number;
    // What a folder holds is written in layers.txt alone, not again at the
    // top of one of its files.
    if (number == 1 && line.starts_with("// " + layer.folder + ": ")) {
      Report(name + ":1: begins by saying what its folder holds, which layers.txt says");
    }
    const std::string include = QuotedInclude(line);
    if (include.empty()) continue;
    const std::string folder = FolderOf(include);
    if (folder.empty() || folder == layer.folder || MayInclude(layer, folder)) continue;
    const std::string where = name + ":" + std::to_string(number) + ": ";
    if (known.count(folder) == 0) {
      Report(where + "includes \"" + include + "\", which is in no layer " + layer.folder +
             " may include");
    } else {
      Report(where + "includes \"" + include + "\": " + layer.folder + " may not include " +
             folder);
    }
  }
}

// The README's layout table as layers.txt makes it: a row per layer, its
// folder, what it holds and the folders it may include.
std::string ReadmeTable(const std::vector<Layer>& layers) {
  std::string table = "| folder | what it holds | may include |\n|---|---|---|\n";
  for (const Layer& layer : layers) {
    std::string includes;
    for (const std::string& f : layer.may_include) {
      if (!includes.empty()) includes += ", ";
      includes += "`" + f + "`";
    }
    if (includes.empty()) includes = "—";
    table += "| `" + layer.folder + "` | " + layer.holds + " | " + includes + " |\n";
  }
  return table;
}

// The README's layout table (its lines from the table's head to the first
// line that is not a row) against the one layers.txt makes.
void CheckReadme(const fs::path& readme, const std::vector<Layer>& layers) {
  std::ifstream in(readme);
  if (!in) {
    Report("cannot read " + readme.string());
    return;
  }
  const std::string want = ReadmeTable(layers);
  const std::string head = want.substr(0, want.find('\n'));
  std::string have;
  int number = 0;
  int first = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (first == 0 && line != head) continue;
    if (first == 0) first = number;
    if (!line.starts_with("|")) break;
    have += line + "\n";
  }
  if (first == 0) {
    Report(readme.string() + ": no layout table (a line \"" + head + "\")");
    return;
  }
  if (have == want) return;
  // The first row that differs, to say where.
  std::istringstream h(have), w(want);
  std::string hl, wl;
  int row = first;
  while (std::getline(w, wl)) {
    if (!std::getline(h, hl)) hl.clear();
    if (hl != wl) break;
    ++row;
  }
  Report(readme.string() + ":" + std::to_string(row) +
         ": the layout table differs from layers.txt, which makes this row:\n" + wl);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string readme;
  bool print_table = false;
  if (!args.empty() && args[0] == "--readme-table") {
    print_table = true;
    args.erase(args.begin());
  } else if (args.size() >= 2 && args[0] == "--readme") {
    readme = args[1];
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.empty() || args.size() > 2) {
    std::fprintf(stderr,
                 "usage: check_layers [--readme README] ROOT [TABLE]\n"
                 "       check_layers --readme-table ROOT [TABLE]\n");
    return 2;
  }
  const fs::path root = args[0];
  const std::vector<Layer> layers =
      ReadTable(args.size() == 2 ? fs::path(args[1]) : root / "layers.txt");
  if (print_table) {
    std::fputs(ReadmeTable(layers).c_str(), stdout);
    return problems == 0 ? 0 : 1;
  }
  if (!readme.empty()) CheckReadme(readme, layers);
  std::set<std::string> known;
  for (const Layer& l : layers) known.insert(l.folder);

  for (const Layer& layer : layers) {
    const fs::path dir = root / layer.folder;
    if (!fs::is_directory(dir)) {
      Report("layer " + layer.folder + " has no folder");
      continue;
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (entry.is_regular_file() && IsSource(entry.path())) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) CheckFile(root, f, layer, known);
  }

  // Every folder that holds sources is a layer, or lies outside the layers.
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    const fs::path rel = fs::relative(it->path(), root);
    const std::string top = rel.begin()->string();
    if (it->is_directory() &&
        (top.starts_with(".") || top.starts_with("build") || kOutsideLayers.count(top) != 0)) {
      it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file() || !IsSource(it->path())) continue;
    const std::string folder = rel.parent_path().string();
    if (known.count(folder) == 0)
      Report(rel.string() + ": its folder " + folder + " is in no layer");
  }

  if (problems != 0) {
    std::fprintf(stderr, "layering check: %d problem%s\n", problems, problems == 1 ? "" : "s");
    return 1;
  }
  return 0;
}

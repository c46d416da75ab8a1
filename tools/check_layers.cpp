// The layering check: reads the table of layers (layers.txt: a folder, then
// the folders its files may include, bottom layer first) and every quoted
// include of every source file in those folders, and fails on any include
// the table does not allow. It also fails on a table that names a folder
// above its own line (a cycle in the making), on a source folder that is
// in no layer, so that new code cannot slip past the table, and on a layer
// whose first source file (by name) does not open with a comment that names
// its folder and says what the folder holds ("// ui: what every screen ...").
//
// usage: check_layers ROOT [TABLE]   (TABLE defaults to ROOT/layers.txt)
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Top-level folders whose code is not a layer of the program: test code, the
// benchmarks, the fuzzers and the build tools may include any layer.
const std::set<std::string> kOutsideLayers = {"tests", "bench", "fuzz", "tools", "debian", "docs"};

struct Layer {
  std::string folder;
  std::set<std::string> may_include;
};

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
    const auto hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    Layer layer;
    if (!(words >> layer.folder)) continue;
    const std::string where = table.string() + ":" + std::to_string(number) + ": ";
    if (below.count(layer.folder) != 0) Report(where + layer.folder + " is listed twice");
    for (std::string w; words >> w;) {
      if (below.count(w) == 0)
        Report(where + layer.folder + " may include " + w + ", which is not below it");
      layer.may_include.insert(w);
    }
    below.insert(layer.folder);
    layers.push_back(std::move(layer));
  }
  return layers;
}

void CheckFile(const fs::path& root, const fs::path& file, const Layer& layer,
               const std::set<std::string>& known) {
  std::ifstream in(file);
  std::string line;
  int number = 0;
  const std::string name = fs::relative(file, root).string();
  while (std::getline(in, line)) {
    ++number;
    const std::string include = QuotedInclude(line);
    if (include.empty()) continue;
    const std::string folder = FolderOf(include);
    if (folder.empty() || folder == layer.folder || layer.may_include.count(folder) != 0) continue;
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

// The first source file of a layer says what the layer holds, in its first
// line: "// FOLDER: ...".
void CheckFolderComment(const fs::path& root, const fs::path& first, const Layer& layer) {
  std::ifstream in(first);
  std::string line;
  std::getline(in, line);
  const std::string want = "// " + layer.folder + ": ";
  if (line.compare(0, want.size(), want) != 0 || line.size() == want.size()) {
    Report(fs::relative(first, root).string() + ":1: the first file of " + layer.folder +
           " does not open with \"" + want + "\" and what the folder holds");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: check_layers ROOT [TABLE]\n");
    return 2;
  }
  const fs::path root = argv[1];
  const std::vector<Layer> layers = ReadTable(argc == 3 ? fs::path(argv[2]) : root / "layers.txt");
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
    if (!files.empty()) CheckFolderComment(root, files.front(), layer);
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

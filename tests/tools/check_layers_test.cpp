// The layering check on small trees: the real table of layers with one file
// planted where it breaks a rule, and tables that are wrong themselves.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/program_harness.h"

namespace codavert {
namespace {

using testing::TempDir;

struct Outcome {
  int status;
  std::string errors;
};

// Runs the check on the temporary tree, with the README's layout table when
// the tree has a README.md.
Outcome Check(const TempDir& tree) {
  std::string cmd = CHECK_LAYERS;
  if (std::filesystem::exists(tree.path() / "README.md")) {
    cmd += " --readme " + (tree.path() / "README.md").string();
  }
  cmd += ' ';
  cmd += tree.path().string();
  cmd += " 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  std::string out;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p) != nullptr) out += buf;
  const int status = ::pclose(p);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

void Plant(const TempDir& tree, const std::string& file, const std::string& text) {
  std::filesystem::create_directories((tree.path() / file).parent_path());
  std::ofstream(tree.path() / file) << text;
}

// A tree with the real table and a folder for each of its layers.
void RealTable(const TempDir& tree) {
  const std::string table = std::string(CODAVERT_SOURCE_DIR) + "/layers.txt";
  std::filesystem::copy_file(table, tree.path() / "layers.txt");
  std::ifstream in(table);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::filesystem::create_directories(tree.path() / line.substr(0, line.find_first_of(" \t")));
  }
}

TEST(LayeringCheckTest, AllowedIncludesPass) {
  TempDir tree;
  RealTable(tree);
  Plant(tree, "console/model/screen.h",
        "// The screen.\n#include <vector>\n#include \"console/base/error.h\"\n");
  Plant(tree, "screens/charts.cpp",
        "// The charts: screens: X and I.\n#include \"screens/charts.h\"\n"
        "#include \"ui/draw.h\"\n#include \"codes/code_table.h\"\n");
  Plant(tree, "screens/main_screen.cpp", "// The main screen.\n");
  Plant(tree, "tests/anything_test.cpp", "#include \"core/program.h\"\n");
  const Outcome o = Check(tree);
  EXPECT_EQ(o.status, 0) << o.errors;
}

TEST(LayeringCheckTest, PlantedIncludesThatBreakTheTableFail) {
  struct Case {
    const char* file;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      // Upward: the screen model reaching for the program.
      {"console/model/screen.h", "#include \"core/program.h\"\n",
       "console/model/screen.h:1: includes \"core/program.h\": console/model may not include core"},
      // Sideways between two program layers.
      {"print/print_chart.cpp", "#include <string>\n  #  include \"screens/charts.h\"\n",
       "print/print_chart.cpp:2: includes \"screens/charts.h\": print may not include screens"},
      // Production code reaching into the test code.
      {"console/console.cpp", "#include \"tests/support/scripted_console.h\"\n",
       "includes \"tests/support/scripted_console.h\", which is in no layer console may include"},
      // A folder of sources that the table does not know.
      {"widgets/button.cpp", "int x;\n", "widgets/button.cpp: its folder widgets is in no layer"},
      // A second copy of what layers.txt says the folder holds.
      {"console/sound/tones.cpp", "// console/sound: the tones.\n//\n// The tones.\n",
       "console/sound/tones.cpp:1: begins by saying what its folder holds"},
  };
  for (const Case& c : cases) {
    TempDir tree;
    RealTable(tree);
    Plant(tree, c.file, c.text);
    const Outcome o = Check(tree);
    EXPECT_EQ(o.status, 1) << c.file;
    EXPECT_NE(o.errors.find(c.message), std::string::npos) << o.errors;
  }
}

std::string ReadSource(const std::string& name) {
  std::ifstream in(std::string(CODAVERT_SOURCE_DIR) + "/" + name);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The README's layout table against layers.txt: the real pair agrees, and a
// row changed on either side is named.
TEST(LayeringCheckTest, TheReadmesLayoutTableMustSayWhatLayersTxtSays) {
  struct Case {
    const char* what;
    std::string readme;
    std::string table;
    const char* message;  // "" when the check passes
  };
  std::string readme = ReadSource("README.md");
  const std::string table = ReadSource("layers.txt");
  auto replaced = [](std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  };
  const Case cases[] = {
      {"the real pair", readme, table, ""},
      {"a description changed in the README",
       replaced(readme, "| the printed chart |", "| the chart |"), table,
       "the layout table differs from layers.txt, which makes this row:\n"
       "| `print` | the printed chart |"},
      {"an include added in layers.txt", readme,
       replaced(table, "print               ui codes", "print               screens ui codes"),
       "which makes this row:\n| `print` | the printed chart | `screens`, `ui`"},
      {"no table", "# CODAVERT\n", table, "README.md: no layout table"},
      {"a layer that does not say what it holds", readme,
       replaced(table,
                "console/shell       console/base -- running a command line in a child shell",
                "console/shell       console/base"),
       "console/shell does not say what it holds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir tree;
    RealTable(tree);
    Plant(tree, "layers.txt", c.table);
    Plant(tree, "README.md", c.readme);
    const Outcome o = Check(tree);
    if (c.message[0] == '\0') {
      EXPECT_EQ(o.status, 0) << o.errors;
    } else {
      EXPECT_EQ(o.status, 1);
      EXPECT_NE(o.errors.find(c.message), std::string::npos) << o.errors;
    }
  }
}

TEST(LayeringCheckTest, ATableNamingAFolderAboveItsOwnLineFails) {
  TempDir tree;
  std::filesystem::create_directories(tree.path() / "low");
  std::filesystem::create_directories(tree.path() / "high");
  Plant(tree, "layers.txt", "# a cycle in the making\nlow   high -- l\nhigh  low -- h\n");
  const Outcome o = Check(tree);
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.errors.find("layers.txt:2: low may include high, which is not below it"),
            std::string::npos)
      << o.errors;
}

}  // namespace
}  // namespace codavert

// The layering check on small trees: the real table of layers with one file
// planted where it breaks a rule, and tables that are wrong themselves.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/program_harness.h"

namespace codavert {
namespace {

using testing::TempDir;

struct Outcome {
  int status;
  std::string errors;
};

// Runs the check on the temporary tree.
Outcome Check(const TempDir& tree) {
  const std::string cmd = std::string(CHECK_LAYERS) + " " + tree.path().string() + " 2>&1";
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
        "// console/model: the screen.\n#include <vector>\n#include \"console/base/error.h\"\n");
  Plant(tree, "screens/charts.cpp",
        "// screens: the screens.\n//\n// The charts.\n#include \"screens/charts.h\"\n"
        "#include \"ui/draw.h\"\n#include \"codes/state.h\"\n");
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
      // A layer whose first file does not say what the folder holds.
      {"ui/draw.cpp", "// Drawing helpers.\n",
       "ui/draw.cpp:1: the first file of ui does not open with \"// ui: \" and what the folder "
       "holds"},
      {"core/a.cpp", "// core:\n",
       "core/a.cpp:1: the first file of core does not open with \"// core: \""},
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

TEST(LayeringCheckTest, ATableNamingAFolderAboveItsOwnLineFails) {
  TempDir tree;
  std::filesystem::create_directories(tree.path() / "low");
  std::filesystem::create_directories(tree.path() / "high");
  Plant(tree, "layers.txt", "# a cycle in the making\nlow   high\nhigh  low\n");
  const Outcome o = Check(tree);
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.errors.find("layers.txt:2: low may include high, which is not below it"),
            std::string::npos)
      << o.errors;
}

}  // namespace
}  // namespace codavert

// The manual page against the program: every option of the option table and
// every environment variable the program reads is documented.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "app/options/options.h"

namespace codavert {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

const std::string& ManPage() {
  static const std::string text = ReadFile(std::string(CODAVERT_BINARY_DIR) + "/man/codavert.1");
  return text;
}

// The text of one section (.SH NAME up to the next .SH).
std::string Section(const std::string& name) {
  const std::string& man = ManPage();
  const std::size_t start = man.find(".SH " + name + "\n");
  if (start == std::string::npos) return "";
  const std::size_t end = man.find("\n.SH ", start + 1);
  return man.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

TEST(ManPageTest, DocumentsEveryOption) {
  const std::string options = Section("OPTIONS");
  ASSERT_FALSE(options.empty());
  for (const OptionSpec& spec : OptionTable()) {
    // roff writes the hyphens of an option as \-, those inside its name too.
    std::string roff = "\\-\\-";
    for (char ch : spec.long_name) roff += ch == '-' ? std::string("\\-") : std::string(1, ch);
    EXPECT_NE(options.find(roff), std::string::npos) << spec.long_name;
    if (spec.short_name != 0) {
      EXPECT_NE(options.find(std::string("\\-") + spec.short_name), std::string::npos)
          << spec.short_name;
    }
  }
}

TEST(ManPageTest, DocumentsEveryEnvironmentVariableTheProgramReads) {
  // The names the program's own code asks the environment for.
  const std::regex lookup(R"re((?:EnvSetting|getenv)\("([A-Z_][A-Z0-9_]*)"\))re");
  std::set<std::string> names;
  // Every layer's folder, as layers.txt names them.
  std::ifstream table(std::string(CODAVERT_SOURCE_DIR) + "/layers.txt");
  for (std::string line; std::getline(table, line);) {
    if (line.empty() || line[0] == '#') continue;
    const std::filesystem::path dir =
        std::filesystem::path(CODAVERT_SOURCE_DIR) / line.substr(0, line.find_first_of(" \t"));
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
      const std::string source = ReadFile(entry.path());
      for (std::sregex_iterator it(source.begin(), source.end(), lookup), end; it != end; ++it) {
        names.insert((*it)[1]);
      }
    }
  }
  ASSERT_TRUE(names.count("TERM") == 1 && names.count("NO_COLOR") == 1) << "the search found";
  // The locale's variables are read by the C library, not by name.
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) names.insert(name);
  const std::string environment = Section("ENVIRONMENT");
  ASSERT_FALSE(environment.empty());
  for (const std::string& name : names) {
    EXPECT_NE(environment.find(name), std::string::npos) << name << " is not documented";
  }
  // The sections a manual page of a program is expected to have.
  for (const char* section : {"FILES", "EXIT STATUS", "SEE ALSO"}) {
    EXPECT_FALSE(Section(section).empty()) << section;
  }
  EXPECT_NE(Section("SEE ALSO").find(".BR ascii (7)"), std::string::npos);
}

}  // namespace
}  // namespace codavert

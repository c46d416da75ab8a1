// Writes the shell completions of codavert from its option table: every
// option by its names, the words of the options that take a closed list,
// file names for the options that take a file, nothing for free text.
// The build runs it, so the completions cannot drift from the table.
//
// usage: make_completions DIR   (writes DIR/codavert for bash, DIR/_codavert
//                                for zsh and DIR/codavert.fish for fish)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/options/options.h"
#include "console/shell/shell_quote.h"

namespace {

using codavert::OptionSpec;
using codavert::ShellQuoted;
using codavert::ValueKind;

bool TakesValue(const OptionSpec& spec) {
  return !spec.value_name.empty();
}

std::string Words(const OptionSpec& spec) {
  std::string words;
  if (spec.words == nullptr) return words;
  for (std::string_view w : spec.words()) {
    if (!words.empty()) words += ' ';
    words += w;
  }
  return words;
}

// How one shell completes an option's value: from its words (given the
// words, space-separated), as a file's name, or as free text.
struct ValueForms {
  std::string (*words)(const std::string& words);
  std::string_view file;
  std::string_view text;
};

std::string ValueForm(const OptionSpec& spec, const ValueForms& forms) {
  switch (spec.value_kind) {
    case ValueKind::kWord:
      return forms.words(Words(spec));
    case ValueKind::kFile:
      return std::string(forms.file);
    case ValueKind::kText:
      break;
  }
  return std::string(forms.text);
}

const char kGenerated[] = "made by tools/make_completions from the option table of app/options";

std::string Bash() {
  std::string cases;
  std::string options;
  for (const OptionSpec& spec : codavert::OptionTable()) {
    std::string names = "--" + std::string(spec.long_name);
    if (spec.short_name != 0) names += std::string("|-") + spec.short_name;
    if (!options.empty()) options += ' ';
    options += "--" + std::string(spec.long_name) + (TakesValue(spec) ? "=" : "");
    if (spec.short_name != 0) options += std::string(" -") + spec.short_name;
    if (!TakesValue(spec)) continue;
    cases += "    " + names + ")\n";
    cases += ValueForm(spec, {[](const std::string& words) {
                                return "      mapfile -t COMPREPLY < <(compgen -W " +
                                       ShellQuoted(words) + " -- \"$cur\")\n";
                              },
                              "      _filedir\n", ""});
    cases += "      return\n      ;;\n";
  }
  return "# bash completion for codavert, " + std::string(kGenerated) +
         ".\n"
         "_codavert() {\n"
         "  local cur prev words cword split\n"
         "  _init_completion -s || return\n"
         "  case $prev in\n" +
         cases +
         "  esac\n"
         "  $split && return\n"
         "  if [[ $cur == -* ]]; then\n"
         "    mapfile -t COMPREPLY < <(compgen -W " +
         ShellQuoted(options) +
         " -- \"$cur\")\n"
         "    [[ ${COMPREPLY-} == *= ]] && compopt -o nospace\n"
         "  fi\n"
         "} &&\n"
         "  complete -F _codavert codavert\n";
}

// TEXT inside the brackets of a zsh _arguments description.
std::string ZshDescription(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '[' || c == ']' || c == '\\' || c == ':') out += '\\';
    out += c;
  }
  return out;
}

std::string Zsh() {
  std::string specs;
  for (const OptionSpec& spec : codavert::OptionTable()) {
    std::string action;
    if (TakesValue(spec)) {
      action = std::string(":").append(spec.value_name).append(":");
      action += ValueForm(
          spec, {[](const std::string& words) { return "(" + words + ")"; }, "_files", " "});
    }
    const std::string what =
        std::string("[").append(ZshDescription(spec.help)).append("]") + action;
    // An option with a value may come again (each --string adds a text).
    const std::string again = TakesValue(spec) ? "*" : "";
    specs += " \\\n  " + ShellQuoted(again + "--" + std::string(spec.long_name) +
                                     (TakesValue(spec) ? "=" : "") + what);
    if (spec.short_name != 0) {
      specs += " \\\n  " +
               ShellQuoted(again + "-" + spec.short_name + (TakesValue(spec) ? "+" : "") + what);
    }
  }
  return "#compdef codavert\n# zsh completion for codavert, " + std::string(kGenerated) +
         ".\n_arguments -s -S" + specs + " \\\n  '*:value: '\n";
}

std::string Fish() {
  std::string out = "# fish completion for codavert, " + std::string(kGenerated) +
                    ".\n"
                    "# The values of a query are not files.\n"
                    "complete -c codavert -f\n";
  for (const OptionSpec& spec : codavert::OptionTable()) {
    std::string line = "complete -c codavert";
    if (spec.short_name != 0) line += std::string(" -s ") + spec.short_name;
    line += " -l " + std::string(spec.long_name);
    if (TakesValue(spec)) {
      line +=
          ValueForm(spec, {[](const std::string& words) { return " -x -a " + ShellQuoted(words); },
                           " -r -F", " -x"});
    }
    out += line + " -d " + ShellQuoted(spec.help) + "\n";
  }
  return out;
}

bool Write(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  out.close();
  if (!out) std::fprintf(stderr, "make_completions: cannot write %s\n", path.c_str());
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_completions DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  const bool written = Write(dir / "codavert", Bash()) && Write(dir / "_codavert", Zsh()) &&
                       Write(dir / "codavert.fish", Fish());
  return written ? 0 : 1;
}

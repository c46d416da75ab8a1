// The definitions file, read whole, and the parts of a definition.
#include "codes/definitions.h"

#include <memory>

namespace codavert {

namespace {

// Turns the flat run of fields in the definitions file into Definition records and derives short
// texts from them. ReadDefinitions relies on field order: a name, a title, then lines up to the
// end marker. The text functions need nothing but a filled Definition, and share HasGroupLine and
// Joined.
constexpr std::string_view kGroupLabel = "Group: ";

std::string_view Trimmed(std::string_view s) {
  const std::size_t first = s.find_first_not_of(' ');
  // A blank text has to leave here, since substr with npos as its start would throw.
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The lines joined by single spaces, from the given line on.
std::string Joined(const std::vector<std::string>& lines, std::size_t from) {
  std::string out;
  for (std::size_t i = from; i < lines.size(); ++i) {
    const std::string_view line = Trimmed(lines[i]);
    if (line.empty()) continue;
    if (!out.empty()) out += ' ';
    out += line;
  }
  return out;
}

bool HasGroupLine(const Definition& d) {
  return !d.lines.empty() && d.lines[0].starts_with(kGroupLabel);
}

}  // namespace

std::vector<Definition> ReadDefinitions(DataFiles& files) {
  std::vector<Definition> out;
  const std::unique_ptr<FieldReader> file = files.Open(kDefinitionsFile);
  while (!file->AtEnd()) {
    Definition d;
    d.name = file->Next();
    if (d.name == kDefinitionsEnd) break;
    // A name with no field after it is dropped, as there is no title to read.
    if (file->AtEnd()) break;
    d.title = file->Next();
    // When the file ends before the marker, the definition is still kept with the lines read so
    // far.
    while (!file->AtEnd()) {
      std::string line = file->Next();
      if (line == kDefinitionEndMarker) break;
      d.lines.push_back(std::move(line));
    }
    out.push_back(std::move(d));
  }
  return out;
}

std::string DefinitionGroup(const Definition& d) {
  if (!HasGroupLine(d)) return "";
  // "Group: format effector." becomes "format effector": label cut, spaces trimmed, then one full
  // stop removed.
  std::string_view group = Trimmed(std::string_view(d.lines[0]).substr(kGroupLabel.size()));
  if (group.ends_with('.')) group.remove_suffix(1);
  return std::string(group);
}

std::string FirstSentence(const Definition& d) {
  const std::string body = Joined(d.lines, HasGroupLine(d) ? 1 : 0);
  // A full stop ends the sentence where a space or the end follows it.
  for (std::size_t at = body.find('.'); at != std::string::npos; at = body.find('.', at + 1)) {
    // The stop in "3.5" is passed over because a digit follows it.
    if (at + 1 == body.size() || body[at + 1] == ' ') return body.substr(0, at + 1);
  }
  return body;
}

std::string DefinitionText(const Definition& d) {
  std::string out(Trimmed(d.title));
  const std::string body = Joined(d.lines, 0);
  if (!out.empty() && !body.empty()) out += ". ";
  return out + body;
}

}  // namespace codavert

// The definitions file ascii.mne: for each control mnemonic its name, a
// title, a "Group: ..." line and body lines up to an end marker; the list
// ends with "**".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/files/data_files.h"

namespace codavert {

inline constexpr std::string_view kDefinitionsFile = "ascii.mne";
// Ends the list of definitions.
inline constexpr std::string_view kDefinitionsEnd = "**";
// Ends one definition; shown like a body line.
inline constexpr std::string_view kDefinitionEndMarker =
    "                                * * * * *";

// One definition as the file holds it.
struct Definition {
  // The mnemonic, filled with spaces to three characters ("LF ").
  std::string name;
  std::string title;
  // The body lines, the group line first, without the end marker.
  std::vector<std::string> lines;
};

// Every definition of ascii.mne, opened through files and read up to the
// list's end (or the file's); throws ConsoleError as the opening and the
// reads do.
std::vector<Definition> ReadDefinitions(DataFiles& files);

// The definition's group ("communication control"), from its "Group: ...."
// line; "" when the first line is not one.
std::string DefinitionGroup(const Definition& d);

// The first sentence of the body after the group line, its lines joined.
std::string FirstSentence(const Definition& d);

// The whole definition on one line: the title, then each body line, joined
// by spaces ("Line Feed. Group: format effector. Moves the print ...").
std::string DefinitionText(const Definition& d);

}  // namespace codavert

// Field reading: quotes, commas, line ends, trailing spaces, the end of the
// file and overlong fields.
#include "console/files/field_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"

namespace codavert {
namespace {

std::vector<std::string> AllFields(std::string_view bytes) {
  auto r = FieldReader::FromBytes(bytes);
  std::vector<std::string> out;
  while (!r.AtEnd()) out.push_back(r.Next());
  return out;
}

using Fields = std::vector<std::string>;

TEST(FieldReaderTest, ReadsFieldsByTheRules) {
  struct Case {
    std::string input;
    Fields want;
  } cases[] = {
      {"a,b,c", {"a", "b", "c"}},
      {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
      {"  lead,trail   ,x", {"lead", "trail", "x"}},
      {"\"  65  \",\" , \"", {"  65  ", " , "}},
      {"\"  q  \" junk,next", {"  q  ", "next"}},
      {"\"a\"junk\r\nb", {"a", "b"}},
      {"a\r\n\r\n\n\nb", {"a", "b"}},  // empty lines yield no field
      {"a,,b", {"a", "", "b"}},
      {"\"\"\n\"\"", {"", ""}},
      {"\"unterminated", {"unterminated"}},
      {std::string("x\0y,z", 5), {std::string("x\0y", 3), "z"}},
      {"   \r\n  ", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(AllFields(c.input), c.want) << c.input;
}

TEST(FieldReaderTest, ReadingPastTheLastFieldIsError62) {
  auto r = FieldReader::FromBytes("only\r\n");
  EXPECT_EQ(r.Next(), "only");
  EXPECT_TRUE(r.AtEnd());
  try {
    r.Next();
    FAIL() << "no error";
  } catch (const ConsoleError& e) {
    EXPECT_EQ(e.number(), err::kPastEnd);
  }
}

TEST(FieldReaderTest, AFieldLongerThanTheLimitIsError7) {
  for (std::string quote : {"", "\""}) {
    auto r = FieldReader::FromBytes(quote + std::string(kMaxFieldLength + 1, 'x'));
    try {
      r.Next();
      FAIL() << "no error";
    } catch (const ConsoleError& e) {
      EXPECT_EQ(e.number(), err::kOutOfMemory);
    }
  }
  auto ok = FieldReader::FromBytes(std::string(kMaxFieldLength, 'x'));
  EXPECT_EQ(ok.Next().size(), kMaxFieldLength);
}

}  // namespace
}  // namespace codavert

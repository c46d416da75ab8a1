// Field reading: quotes, commas, line ends, trailing spaces, the end of the
// file and overlong fields.
#include "console/files/field_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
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

TEST(FieldReaderTest, FieldsAcrossTheReadsOfAFileAreWhole) {
  // The file is read 16 KB at a time: fields made to cross those reads in
  // each part of a field (a quoted field, the junk after its quote, a CR LF,
  // an unquoted field with trailing spaces, one at the limit).
  constexpr std::size_t kRead = 1 << 14;
  const std::string quoted(kRead - 3, 'q');
  const std::string junk(kRead, 'j');
  const std::string unquoted(kRead + 100, 'u');
  const std::string longest(kMaxFieldLength, 'l');
  std::string bytes = "a,\"" + quoted + ",\"" + junk + ",b" + std::string(kRead - 6, ' ') + "\r\n" +
                      unquoted + "   ,\"" + longest + "\"\r\nz";
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  std::fflush(f);
  std::rewind(f);
  FieldReader r(::dup(fileno(f)));
  std::fclose(f);
  Fields got;
  while (!r.AtEnd()) got.push_back(r.Next());
  EXPECT_EQ(got, (Fields{"a", quoted + ",", "b", unquoted, longest, "z"}));
}

}  // namespace
}  // namespace codavert

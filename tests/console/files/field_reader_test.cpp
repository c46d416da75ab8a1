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

// The fields read with Next; NextView, which scans the buffer itself, must
// read the same.
std::vector<std::string> AllFields(std::string_view bytes) {
  auto r = FieldReader::FromBytes(bytes);
  std::vector<std::string> out;
  while (!r.AtEnd()) out.push_back(r.Next());
  auto viewed = FieldReader::FromBytes(bytes);
  std::vector<std::string> views;
  while (!viewed.AtEnd()) views.emplace_back(viewed.NextView());
  EXPECT_EQ(views, out) << bytes;
  return out;
}

using Fields = std::vector<std::string>;

// A reader of a file of its own holding bytes.
FieldReader FileReader(const std::string& bytes) {
  std::FILE* f = std::tmpfile();
  EXPECT_NE(f, nullptr);
  EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  std::fflush(f);
  std::rewind(f);
  FieldReader r(::dup(fileno(f)));
  std::fclose(f);
  return r;
}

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
      {"a\r", {"a"}},
      {"\"a\"\r", {"a"}},
      {"\"a\"", {"a"}},
      {"\"a\nb\",c", {"a\nb", "c"}},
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
  // Fields made to cross the reads of the file in each part of a field (a
  // quoted field, the junk after its quote, a CR LF, an unquoted field with
  // trailing spaces, one at the limit).
  constexpr std::size_t kRead = kFieldReadSize;
  const std::string quoted(kRead - 3, 'q');
  const std::string junk(kRead, 'j');
  const std::string unquoted(kRead + 100, 'u');
  const std::string longest(kMaxFieldLength, 'l');
  std::string bytes = "a,\"" + quoted + ",\"" + junk + ",b" + std::string(kRead - 6, ' ') + "\r\n" +
                      unquoted + "   ,\"" + longest + "\"\r\nz";
  // A reader of its own file each: two readers of one would share its
  // offset.
  FieldReader r = FileReader(bytes);
  Fields got;
  while (!r.AtEnd()) got.push_back(r.Next());
  EXPECT_EQ(got, (Fields{"a", quoted + ",", "b", unquoted, longest, "z"}));
  FieldReader viewed = FileReader(bytes);
  Fields views;
  while (!viewed.AtEnd()) views.emplace_back(viewed.NextView());
  EXPECT_EQ(views, got);
}

TEST(FieldReaderTest, RestIsComparesWhatIsLeftAndTakesNothing) {
  const std::string big(kFieldReadSize + 10, 'x');
  struct Case {
    std::string file;
    int taken;  // fields read before the comparison
    std::string rest;
    bool same;
  };
  const Case cases[] = {
      {"a,\"b\",c\r\n", 0, "a,\"b\",c\r\n", true},
      {"a,\"b\",c\r\n", 1, "\"b\",c\r\n", true},
      {"a,\"b\",c\r\n", 0, "a,\"b\",d\r\n", false},
      {"a,\"b\",c\r\n", 0, "a,\"b\",c\r", false},
      {"a,\"b\",c\r\n", 0, "a,\"b\",c\r\n\r\n", false},
      {"", 0, "", true},
      // A file longer than the buffer is never the same, even when it is.
      {big, 0, big, false},
      {"q," + big, 1, big, false},
  };
  for (const Case& c : cases) {
    FieldReader r = FileReader(c.file);
    Fields got;
    for (int i = 0; i < c.taken; ++i) got.push_back(r.Next());
    EXPECT_EQ(r.RestIs(c.rest), c.same) << c.file.substr(0, 20) << " / " << c.rest.substr(0, 20);
    // The fields read on are those of a reader that never compared.
    while (!r.AtEnd()) got.push_back(r.Next());
    FieldReader plain = FileReader(c.file);
    Fields want;
    while (!plain.AtEnd()) want.push_back(plain.Next());
    EXPECT_EQ(got, want) << c.file.substr(0, 20);
  }
  auto from_bytes = FieldReader::FromBytes("1,2");
  EXPECT_TRUE(from_bytes.RestIs("1,2"));
  EXPECT_EQ(from_bytes.Next(), "1");
}

TEST(FieldReaderTest, FixedFieldsAreTakenWholeOnlyWhereNextWouldReadTheSame) {
  // Two quoted fields of widths 2 and 1; the next field read afterwards
  // shows where the reader stands.
  struct Case {
    std::string input;
    bool whole;
  } cases[] = {
      {"\"ab\",\"c\"\r\nz", true},    {"\"ab\",\"c\"\nz", true},
      {"\"ab\",\"c\"\rz", true},      {"\"ab\",\"c\",z", true},
      {" \r\n\"ab\",\"c\"\nz", true}, {"\"a\n\",\",\"\nz", true},
      {"\"ab\", \"c\"\nz", false},    {"\"a\"\",\"c\"\nz", false},
      {"\"ab\",\"c\"x\nz", false},    {"\"ab\",\"c\"", false},
      {"\"ab\",\"c\"\r", false},      {"\"ab\"\n\"c\"\nz", false},
      {"\"abc\",\"c\"\nz", false},    {"ab,c\nz", false},
      {"\"ab\",\"", false},           {"", false},
  };
  constexpr int kWidths[] = {2, 1};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    auto fixed = FieldReader::FromBytes(c.input);
    char out[3] = {};
    ASSERT_EQ(fixed.NextFixedFields(kWidths, out), c.whole);
    auto plain = FieldReader::FromBytes(c.input);
    if (c.whole) {
      const std::string first = plain.Next();
      EXPECT_EQ(std::string(out, 3), first + plain.Next());
    }
    // Either way both readers stand at the same place.
    while (!plain.AtEnd()) {
      ASSERT_FALSE(fixed.AtEnd());
      EXPECT_EQ(fixed.Next(), plain.Next());
    }
    EXPECT_TRUE(fixed.AtEnd());
  }
}

}  // namespace
}  // namespace codavert

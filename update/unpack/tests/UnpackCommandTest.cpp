/*
 * Checks `UnpackCommand::Parse` against command lines whose archive, target and overwrite setting
 * are known. `IsFile` answers from a fixed set of paths, so the splitting of unquoted paths with
 * blanks does not depend on the real disk. A second test checks that lines the parser cannot
 * understand throw an error carrying the usage.
 */
#include <gtest/gtest.h>

#include <set>

#include "UnpackCommand.h"
#include "UnpackError.h"

namespace albrix {
namespace {

struct Case {
  const wchar_t* line;
  bool overwrite;
  const wchar_t* archive;
  const wchar_t* target;
};

// The files that exist for these cases.
bool IsFile(const std::wstring& path) {
  // Only these two paths count as files, so the splitting pass can match nothing else.
  static const std::set<std::wstring> files = {L"C:\\Program Files\\Albrix\\update\\a b.pak",
                                               L"C:\\Program Files\\Albrix\\update\\data.pak"};
  return files.count(path) > 0;
}

class UnpackCommandTest : public ::testing::TestWithParam<Case> {};

TEST_P(UnpackCommandTest, LineGivesArchiveTargetAndOverwrite) {
  const Case& c = GetParam();
  const UnpackCommand command = UnpackCommand::Parse(c.line, IsFile);
  EXPECT_EQ(command.overwrite, c.overwrite) << c.line;
  EXPECT_EQ(command.archive, c.archive) << c.line;
  EXPECT_EQ(command.target, c.target) << c.line;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, UnpackCommandTest,
    ::testing::Values(Case{L"unpack x -o+ C:\\u\\a.pak C:\\app\\", true, L"C:\\u\\a.pak", L"C:\\app\\"},
                      Case{L"\"C:\\tools\\unpack.exe\" x C:\\u\\a.pak C:\\app\\", false, L"C:\\u\\a.pak", L"C:\\app\\"},
                      Case{L"unpack X -o+ -o- a.pak out", false, L"a.pak", L"out"},
                      Case{L"unpack x a.pak", false, L"a.pak", L""},
                      Case{L"unpack  x\t-o+   \"C:\\my files\\a.pak\"  \"C:\\my app\\\"", true, L"C:\\my files\\a.pak",
                           L"C:\\my app\\"},
                      // Paths pasted together without quotes, as the updater builds them.
                      Case{
                          L"unpack x -o+ C:\\Program Files\\Albrix\\update\\data.pak C:\\Program Files\\Albrix\\data\\",
                          true, L"C:\\Program Files\\Albrix\\update\\data.pak", L"C:\\Program Files\\Albrix\\data\\"},
                      Case{L"unpack x -o+ C:\\Program Files\\Albrix\\update\\a b.pak C:\\Program Files\\Albrix\\", true,
                           L"C:\\Program Files\\Albrix\\update\\a b.pak", L"C:\\Program Files\\Albrix\\"}));

TEST(UnpackCommandRefusalTest, LinesItCannotUnderstandGiveTheUsage) {
  // "a.pak b.pak out" fails because neither "a.pak" nor "a.pak b.pak" is in the set; with a quoted
  // path the splitting is not tried at all.
  for (const wchar_t* line : {L"unpack", L"unpack e a.pak out", L"unpack x", L"unpack x -o+", L"unpack x -y a.pak out",
                              L"unpack x a.pak b.pak out", L"unpack x \"a.pak\" b c"}) {
    try {
      UnpackCommand::Parse(line, IsFile);
      ADD_FAILURE() << line;
    } catch (const UnpackError& error) {
      EXPECT_NE(error.Message().find(L"usage: unpack x"), std::wstring::npos) << line;
    }
  }
}

}  // namespace
}  // namespace albrix

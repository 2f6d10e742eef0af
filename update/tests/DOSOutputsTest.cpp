/*
 * Tests for DOSOutputs that run a helper, OutputChild.exe from the test program's folder, and
 * check four things: the text collected, the chunks passed to ReceiveOutputs, the stored command
 * line and the exit code. Execute records each chunk and returns it beside the whole result, so
 * every test can compare the two. The cases cover chunk sizes, characters split between reads,
 * standard error, commands that cannot start, exit codes under a wait limit, and handle counts
 * over many runs.
 */
#include "DOSOutputs.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "AnsiText.h"
#include "ProcessProbe.h"

namespace albrix {
namespace {

std::wstring Child(const std::wstring& args) {
  return L"\"" + test::ExeFolder() + L"OutputChild.exe\" " + args;
}

struct RunResult {
  std::wstring result;
  std::vector<std::wstring> chunks;
};

// The callback is set again before every run, so chunks from an earlier run never reach this
// result.
RunResult Execute(DOSOutputs& dos, const std::wstring& command) {
  RunResult run;
  dos.ReceiveOutputs = [&run](const std::wstring& chunk) { run.chunks.push_back(chunk); };
  run.result = dos.ExecuteCommand(command);
  return run;
}

// 600 bytes in chunks of at most 256 need at least three non-empty chunks (for example 256, 256
// and 88) plus the closing empty one, hence at least 4.
TEST(DOSOutputsTest, CollectsOutputInChunksOfAtMost256BytesThenOneEmptyChunk) {
  DOSOutputs dos;
  const RunResult run = Execute(dos, Child(L"bytes 600"));
  ASSERT_EQ(run.result.size(), 600u);
  EXPECT_EQ(run.result.substr(0, 27), L"abcdefghijklmnopqrstuvwxyza");
  EXPECT_EQ(dos.Outputs(), run.result);
  ASSERT_GE(run.chunks.size(), 4u);
  std::wstring joined;
  // Stops one short of the end, because the last chunk must be the empty end marker.
  for (size_t i = 0; i + 1 < run.chunks.size(); ++i) {
    EXPECT_GT(run.chunks[i].size(), 0u) << "chunk " << i;
    EXPECT_LE(run.chunks[i].size(), 256u) << "chunk " << i;
    joined += run.chunks[i];
  }
  EXPECT_EQ(run.chunks.back(), L"");
  EXPECT_EQ(joined, run.result);
}

// 255 ASCII bytes come before the first Chinese character, so its bytes straddle a 256-byte read;
// no U+FFFD in any chunk means the partial bytes were held over rather than decoded alone.
TEST(DOSOutputsTest, ChineseCharacterSplitBetweenTwoReadsArrivesWhole) {
  DOSOutputs dos;
  const RunResult run = Execute(dos, Child(L"split"));
  EXPECT_EQ(run.result, std::wstring(255, L'x') + L"中文");
  for (const auto& chunk : run.chunks) EXPECT_EQ(chunk.find(L'\xFFFD'), std::wstring::npos);
}

TEST(DOSOutputsTest, StandardErrorIsCollectedToo) {
  DOSOutputs dos;
  EXPECT_EQ(Execute(dos, Child(L"both")).result, L"outerr");
}

// An empty command runs the stored CommandLine, and a non-empty one replaces it, as the check
// after the second run shows.
TEST(DOSOutputsTest, EmptyCommandRunsTheStoredCommandLine) {
  DOSOutputs dos;
  dos.CommandLine(Child(L"bytes 3"));
  EXPECT_EQ(Execute(dos, L"").result, L"abc");
  EXPECT_EQ(dos.CommandLine(), Child(L"bytes 3"));
  Execute(dos, Child(L"bytes 5"));
  EXPECT_EQ(dos.CommandLine(), Child(L"bytes 5"));
}

TEST(DOSOutputsTest, CommandThatCannotStartReturnsEmptyAndRaisesNothing) {
  DOSOutputs dos;
  const RunResult run = Execute(dos, L"no-such-program-here.exe x");
  EXPECT_EQ(run.result, L"");
  // Not even the empty end chunk is sent when nothing started.
  EXPECT_TRUE(run.chunks.empty());
}

// args go to the child, and an empty string stands for a program that cannot start; exitWait goes
// to the constructor; code is the expected ExitCode.
struct ExitRow {
  const wchar_t* args;
  DWORD exitWait;
  DWORD code;
};

class DOSOutputsExitTest : public ::testing::TestWithParam<ExitRow> {};

TEST_P(DOSOutputsExitTest, ExitCodeIsReadOnceTheOutputHasEndedAndOnlyWhenTheProcessEnded) {
  DOSOutputs dos(GetParam().exitWait);
  Execute(dos, GetParam().args[0] ? Child(GetParam().args) : L"no-such-program-here.exe");
  EXPECT_EQ(dos.ExitCode(), GetParam().code);
}

// The child lingering 1500 with an exitWait of 100 and the program that never starts both give
// kNoExitCode; lingering 300 within 10000 still yields 0.
INSTANTIATE_TEST_SUITE_P(Commands, DOSOutputsExitTest,
                         ::testing::Values(ExitRow{L"bytes 10", 10000, 0}, ExitRow{L"exit 7", 10000, 7},
                                           ExitRow{L"linger 300", 10000, 0},
                                           ExitRow{L"linger 1500", 100, DOSOutputs::kNoExitCode},
                                           ExitRow{L"", 10000, DOSOutputs::kNoExitCode}));

TEST(DOSOutputsTest, ExitCodeOfAnEarlierRunIsNotKeptWhenTheNextCannotStart) {
  DOSOutputs dos;
  Execute(dos, Child(L"exit 0"));
  ASSERT_EQ(dos.ExitCode(), 0u);
  Execute(dos, L"no-such-program-here.exe");
  // ExitCode is reset by each run, not carried over from the last one that started.
  EXPECT_EQ(dos.ExitCode(), DOSOutputs::kNoExitCode);
}

// Two warm-up runs come before the baseline; then 50 pairs make the hundred runs, half of which
// fail to start.
TEST(DOSOutputsTest, HundredRunsLeakNoHandles) {
  DOSOutputs dos;
  Execute(dos, Child(L"bytes 10"));  // first use may allocate lasting handles in the runtime
  Execute(dos, L"no-such-program-here.exe");
  const DWORD before = test::HandleCount();
  ASSERT_GT(before, 0u);
  for (int i = 0; i < 50; ++i) {
    Execute(dos, Child(L"bytes 300"));
    Execute(dos, L"no-such-program-here.exe");
  }
  EXPECT_EQ(test::HandleCount(), before);
}

}  // namespace
}  // namespace albrix

// Runs the real unpack.exe on archives made here with minizip's writer.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "../../tests/ProcessProbe.h"
#include "AnsiText.h"
#include "DOSOutputs.h"
#include "Handle.h"
#include "support/Files.h"
#include "support/TempFolder.h"
#include "../../tests/ZipWriter.h"

namespace albrix {
namespace {

using test::Entry;
using test::kUtf8Name;
using test::WriteZip;

// Bytes that differ with `seed`; the `i >> 9` term shifts the pattern every 512 bytes so it does
// not simply repeat every 256. For seed 7, byte 1 is 7 and byte 512 is (3584 + 1) & 0xFF = 1.
std::string Pattern(size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * seed + (i >> 9)) & 0xFF);
  return bytes;
}

// Quoted because the folder of the test executable may hold blanks.
std::wstring Tool() { return L"\"" + test::ExeFolder() + L"unpack.exe\""; }

struct ToolRun {
  DWORD exitCode = 0;
  std::wstring output;  // standard output and standard error together
};

// Runs unpack.exe with `arguments`, its output going to a file, and waits for its exit code.
ToolRun Unpack(const std::wstring& arguments, const test::TempFolder& scratch) {
  const std::wstring log = scratch / L"unpack.log";
  // Inheritable so that, with inheritance switched on in CreateProcessW, the child writes into the
  // log through this handle.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  Handle out(
      CreateFileW(log.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, CREATE_ALWAYS, 0, nullptr));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = out.get();
  startup.hStdError = out.get();
  PROCESS_INFORMATION process{};
  std::wstring line = Tool() + L" " + arguments;
  ToolRun run;
  // CreateProcessW may write into its command line buffer, hence the non-const copy.
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
    ADD_FAILURE() << "unpack.exe does not start";
    return run;
  }
  Handle processHandle(process.hProcess), thread(process.hThread);
  // The log is read only once the tool has exited, so it holds everything the tool wrote.
  WaitForSingleObject(process.hProcess, INFINITE);
  GetExitCodeProcess(process.hProcess, &run.exitCode);
  out.reset();
  // The tool's text is in the system's ANSI code page and is turned back into wide text for
  // comparison.
  run.output = FromAnsi(test::ReadBytes(log));
  return run;
}

// Everything below `folder` as relative paths, folders with a trailing "\".
std::vector<std::wstring> Contents(const std::wstring& folder, const std::wstring& below = L"") {
  std::vector<std::wstring> found;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((folder + below + L"*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return found;
  do {
    const std::wstring name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      found.push_back(below + name + L"\\");
      for (auto& inner : Contents(folder, below + name + L"\\")) found.push_back(inner);
    } else {
      found.push_back(below + name);
    }
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return found;
}

class UnpackToolTest : public ::testing::Test {
 protected:
  std::wstring Quoted(const std::wstring& path) { return L"\"" + path + L"\""; }
  // Both paths are quoted; the default switch overwrites.
  std::wstring Args(const std::wstring& archive, const std::wstring& switches = L"-o+ ") {
    return L"x " + switches + Quoted(archive) + L" " + Quoted(target_);
  }

  test::TempFolder temp_;
  // Declared after `temp_`, so it is built from the temporary folder that already exists.
  std::wstring target_ = temp_ / L"target\\";
  // "data/sub/" has no folder entry of its own, so the tool must create it for deep.bin, which is
  // given 0 in place of Z_DEFLATED; the last name is UTF-8 and flagged as such.
  const std::vector<Entry> tree_ = {
      {"readme.txt", "read me\r\n"},
      {"data/", ""},
      {"data/cat.db", Pattern(100000, 7)},
      {"data/sub/deep.bin", Pattern(5000, 13), 0},
      {"empty.txt", ""},
      {"\xE5\x9B\xBE\xE7\x89\x87/\xE9\x82\xAE\xE7\xA5\xA8.txt", "stamp", Z_DEFLATED, kUtf8Name},  // 图片/邮票.txt
  };
};

TEST_F(UnpackToolTest, ArchiveWithFoldersExtractsByteIdenticalFilesOneLinePerFile) {
  WriteZip(temp_ / L"tree.pak", tree_);
  const ToolRun run = Unpack(Args(temp_ / L"tree.pak"), temp_);
  EXPECT_EQ(run.exitCode, 0u) << run.output;
  // Five lines for six entries: the folder entry "data/" reports nothing, and the lines come in
  // archive order.
  EXPECT_EQ(run.output,
            L"Unpacked readme.txt\r\nUnpacked data\\cat.db\r\nUnpacked data\\sub\\deep.bin\r\nUnpacked empty.txt\r\n"
            L"Unpacked 图片\\邮票.txt\r\n");
  // "data\sub\" appears although no entry names it, as the parent folder of deep.bin.
  EXPECT_EQ(Contents(target_),
            (std::vector<std::wstring>{L"data\\", L"data\\cat.db", L"data\\sub\\", L"data\\sub\\deep.bin", L"empty.txt",
                                       L"readme.txt", L"图片\\", L"图片\\邮票.txt"}));
  EXPECT_EQ(test::ReadBytes(target_ + L"readme.txt"), "read me\r\n");
  EXPECT_EQ(test::ReadBytes(target_ + L"data\\cat.db"), Pattern(100000, 7));
  EXPECT_EQ(test::ReadBytes(target_ + L"data\\sub\\deep.bin"), Pattern(5000, 13));
  EXPECT_EQ(test::ReadBytes(target_ + L"empty.txt"), "");
  EXPECT_EQ(test::ReadBytes(target_ + L"图片\\邮票.txt"), "stamp");
}

TEST_F(UnpackToolTest, FilesKeepTheirTimeFromTheArchive) {
  WriteZip(temp_ / L"tree.pak", tree_);
  ASSERT_EQ(Unpack(Args(temp_ / L"tree.pak"), temp_).exitCode, 0u);
  WIN32_FILE_ATTRIBUTE_DATA data;
  ASSERT_TRUE(GetFileAttributesExW((target_ + L"readme.txt").c_str(), GetFileExInfoStandard, &data));
  FILETIME local;
  SYSTEMTIME time;
  // The tool turns the entry's local DOS time into UTC, so the stored time is turned back into
  // local time before its fields are compared.
  FileTimeToLocalFileTime(&data.ftLastWriteTime, &local);
  FileTimeToSystemTime(&local, &time);
  EXPECT_EQ(time.wYear, 2010);
  EXPECT_EQ(time.wMonth, 5);
  EXPECT_EQ(time.wDay, 1);
  EXPECT_EQ(time.wHour, 12);
  EXPECT_EQ(time.wMinute, 30);
}

TEST_F(UnpackToolTest, OverwriteSwitchReplacesExistingFilesEvenReadOnlyOnes) {
  WriteZip(temp_ / L"tree.pak", tree_);
  CreateDirectoryW(target_.c_str(), nullptr);
  // The older content is longer, so a match afterwards shows the file was truncated and not just
  // overwritten at its start, and that the read-only attribute did not stop the write.
  ASSERT_TRUE(test::WriteBytes(target_ + L"readme.txt", "an older and longer text"));
  SetFileAttributesW((target_ + L"readme.txt").c_str(), FILE_ATTRIBUTE_READONLY);
  const ToolRun run = Unpack(Args(temp_ / L"tree.pak", L"-o+ "), temp_);
  EXPECT_EQ(run.exitCode, 0u) << run.output;
  EXPECT_EQ(test::ReadBytes(target_ + L"readme.txt"), "read me\r\n");
}

TEST_F(UnpackToolTest, WithoutOverwriteSwitchExistingFilesAreKept) {
  WriteZip(temp_ / L"tree.pak", tree_);
  CreateDirectoryW(target_.c_str(), nullptr);
  ASSERT_TRUE(test::WriteBytes(target_ + L"readme.txt", "mine"));
  const ToolRun run = Unpack(Args(temp_ / L"tree.pak", L""), temp_);
  EXPECT_EQ(run.exitCode, 0u) << run.output;
  // 17 characters are "Kept readme.txt" and its CRLF, the first line because readme.txt is the
  // first entry.
  EXPECT_EQ(run.output.substr(0, 17), L"Kept readme.txt\r\n");
  EXPECT_EQ(test::ReadBytes(target_ + L"readme.txt"), "mine");
  // Keeping one file does not stop the others from being unpacked.
  EXPECT_EQ(test::ReadBytes(target_ + L"data\\cat.db"), Pattern(100000, 7));
}

// How the updater calls it: program folder + "update\" + name and the target pasted in
// without quotes, in a folder whose name has blanks.
TEST_F(UnpackToolTest, UnquotedPathsWithBlanksAsTheUpdaterWritesThem) {
  const std::wstring program = temp_ / L"Program Files\\Albrix\\";
  CreateDirectoryW((temp_ / L"Program Files").c_str(), nullptr);
  CreateDirectoryW(program.c_str(), nullptr);
  CreateDirectoryW((program + L"update").c_str(), nullptr);
  WriteZip(program + L"update\\data.pak", {{"cat.db", "catalogue"}});
  // No quotes at all, so the tool has to find where the archive path ends by checking which
  // leading stretch of the line names an existing file; the data folder does not exist yet and is
  // created.
  const ToolRun run = Unpack(L"x -o+ " + program + L"update\\data.pak " + program + L"data\\", temp_);
  EXPECT_EQ(run.exitCode, 0u) << run.output;
  EXPECT_EQ(test::ReadBytes(program + L"data\\cat.db"), "catalogue");
}

// The first entry is sound; the second is broken. Nothing at all may be written.
TEST_F(UnpackToolTest, DamagedArchivesFailClearlyAndWriteNothing) {
  // The second entry is given method 0, so its text lies in the file as written and one of its
  // bytes can be changed.
  WriteZip(temp_ / L"sound.pak", {{"first.txt", "first"}, {"second.txt", "MARKER-0123456789", 0}});
  const std::string sound = test::ReadBytes(temp_ / L"sound.pak");
  std::string flipped = sound;
  // Flipping 0x20 turns the "K" of MARKER into "k" while the length stays the same, so the CRC
  // check is what fails.
  flipped[flipped.find("MARKER") + 3] ^= 0x20;
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"a changed byte in the data", flipped},
      {"the end cut off", sound.substr(0, sound.size() - 30)},
      {"half of it", sound.substr(0, sound.size() / 2)},
      {"not an archive", "just some text, no archive at all"},
      {"an empty file", ""},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(test::WriteBytes(temp_ / L"bad.pak", bytes));
    const ToolRun run = Unpack(Args(temp_ / L"bad.pak"), temp_);
    // The tests expect exit code 2 for a failed unpack and 1 for a command line that cannot be
    // understood.
    EXPECT_EQ(run.exitCode, 2u);
    EXPECT_NE(run.output.find(L"unpack: the archive " + temp_ / L"bad.pak" + L" is damaged: "), std::wstring::npos)
        << run.output;
    // Even the sound first entry is not written, because every entry is checked before the target
    // is created.
    EXPECT_TRUE(Contents(target_).empty());
  }
}

// Each bad name sits behind a sound entry, so an empty target shows the refusal came before any
// writing. The names cover parent steps, absolute and drive paths, device names with plain and
// superscript digits, control and reserved characters, streams, and parts of only dots or blanks.
TEST_F(UnpackToolTest, EntriesPointingOutsideTheTargetOrNamingNoFileAreRefusedAndNothingIsWritten) {
  // Names as stored in UTF-8 (the archive says so), so that any character can be tried.
  const std::vector<std::string> names = {"../evil.txt",
                                          "..\\evil.txt",
                                          "data/../../evil.txt",
                                          "/albrix-unpack-evil.txt",
                                          "\\albrix-unpack-evil.txt",
                                          "C:/albrix-unpack-evil.txt",
                                          "C:albrix-unpack-evil.txt",
                                          "data/NUL",
                                          "com1.txt",
                                          "COM0",
                                          "COM¹",
                                          "com².txt",
                                          "data/COM³.log",
                                          "LPT¹",
                                          "lpt².dat",
                                          "LPT³ .x.y",
                                          "tab\there.txt",
                                          "bell\x07.txt",
                                          "what?.txt",
                                          "a|b.txt",
                                          "data/<x>",
                                          "say \"hi\".txt",
                                          "star*",
                                          "stream.txt:x",
                                          "data/.../x.txt",
                                          "data/ /x.txt",
                                          "trailing.",
                                          "trailing /x.txt"};
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    WriteZip(temp_ / L"evil.pak", {{"good.txt", "good"}, {name, "evil", Z_DEFLATED, kUtf8Name}});
    const ToolRun run = Unpack(Args(temp_ / L"evil.pak"), temp_);
    EXPECT_EQ(run.exitCode, 2u);
    // The name as the tool's output in the system's code page carries it.
    const std::wstring shown = FromAnsi(ToAnsi(test::FromUtf8(name)));
    EXPECT_NE(run.output.find(L"\"" + shown + L"\", which points outside the target folder or is no valid file name"),
              std::wstring::npos)
        << run.output;
    EXPECT_TRUE(Contents(target_).empty());
    EXPECT_FALSE(test::FileExists(temp_ / L"evil.txt"));
    // The roots of C: and Z: are checked for a file that an absolute or drive-relative name could
    // have created.
    EXPECT_FALSE(test::FileExists(L"Z:\\albrix-unpack-evil.txt"));
    EXPECT_FALSE(test::FileExists(L"C:\\albrix-unpack-evil.txt"));
  }
}

TEST_F(UnpackToolTest, MissingArchiveAndBadCommandLinesSaySo) {
  ToolRun run = Unpack(Args(temp_ / L"none.pak"), temp_);
  EXPECT_EQ(run.exitCode, 2u);
  EXPECT_NE(run.output.find(L"cannot open the archive"), std::wstring::npos) << run.output;
  // An empty argument list leaves only the program name on the line, which the parser refuses with
  // the usage.
  run = Unpack(L"", temp_);
  EXPECT_EQ(run.exitCode, 1u);
  EXPECT_NE(run.output.find(L"usage: unpack x"), std::wstring::npos) << run.output;
}

TEST_F(UnpackToolTest, DOSOutputsCollectsTheToolsOutputAndReturnsWhenItEnds) {
  WriteZip(temp_ / L"tree.pak", tree_);
  DOSOutputs dos;
  std::vector<std::wstring> chunks;
  dos.ReceiveOutputs = [&](const std::wstring& chunk) { chunks.push_back(chunk); };
  // The updater's very command line: the tool is found beside the program that runs it.
  const std::wstring output = dos.ExecuteCommand(L"unpack x -o+ " + temp_ / L"tree.pak" + L" " + target_);
  EXPECT_EQ(output, dos.Outputs());
  size_t lines = 0;
  // Counts the CRLF pairs, one per unpacked file, so five for this tree.
  for (size_t at = output.find(L"\r\n"); at != std::wstring::npos; at = output.find(L"\r\n", at + 2)) ++lines;
  EXPECT_EQ(lines, 5u) << output;
  ASSERT_FALSE(chunks.empty());
  EXPECT_EQ(chunks.back(), L"");
  // Returned only once the tool was done: every file is complete.
  EXPECT_EQ(test::ReadBytes(target_ + L"data\\cat.db"), Pattern(100000, 7));
  EXPECT_EQ(test::ReadBytes(target_ + L"图片\\邮票.txt"), "stamp");
}

}  // namespace
}  // namespace albrix

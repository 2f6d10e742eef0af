#include "UnpackCommand.h"

#include <vector>

#include "UnpackError.h"

namespace albrix {
namespace {

const wchar_t kUsage[] = L"usage: unpack x [-o+|-o-] <archive> [<target folder>]";

struct Token {
  std::wstring text;
  size_t start;  // offset in the command line
  size_t end;
  bool quoted;
};

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// Blank-separated tokens; a double quote starts or ends a group and a backslash is always an
// ordinary character, so "C:\folder\" stays one path.
std::vector<Token> Tokens(const std::wstring& line) {
  std::vector<Token> tokens;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i == line.size()) break;
    Token token{L"", i, i, false};
    bool inQuotes = false;
    for (; i < line.size() && (inQuotes || !IsBlank(line[i])); ++i) {
      if (line[i] == L'"') {
        inQuotes = !inQuotes;
        token.quoted = true;
      } else {
        token.text += line[i];
      }
    }
    token.end = i;
    tokens.push_back(std::move(token));
  }
  return tokens;
}

[[noreturn]] void Usage(const std::wstring& problem) { throw UnpackError(problem + L"\n" + kUsage); }

}  // namespace

UnpackCommand UnpackCommand::Parse(const std::wstring& commandLine,
                                   const std::function<bool(const std::wstring&)>& isFile) {
  const std::vector<Token> tokens = Tokens(commandLine);
  if (tokens.size() < 2 || (tokens[1].text != L"x" && tokens[1].text != L"X")) Usage(L"unpack: no command x");
  UnpackCommand command;
  size_t next = 2;
  for (; next < tokens.size() && !tokens[next].quoted && tokens[next].text.front() == L'-'; ++next) {
    if (tokens[next].text == L"-o+") {
      command.overwrite = true;
    } else if (tokens[next].text == L"-o-") {
      command.overwrite = false;
    } else {
      Usage(L"unpack: unknown switch " + tokens[next].text);
    }
  }
  const size_t paths = tokens.size() - next;
  if (paths == 0) Usage(L"unpack: no archive given");
  if (paths <= 2) {
    command.archive = tokens[next].text;
    command.target = paths == 2 ? tokens[next + 1].text : L"";
    return command;
  }
  // More than two paths: blanks inside unquoted paths. The archive is the first stretch of
  // the line that names an existing file, the target all that follows it.
  bool quoted = false;
  for (size_t i = next; i < tokens.size(); ++i) quoted = quoted || tokens[i].quoted;
  for (size_t split = next; !quoted && split + 1 < tokens.size(); ++split) {
    const std::wstring archive = commandLine.substr(tokens[next].start, tokens[split].end - tokens[next].start);
    if (isFile(archive)) {
      command.archive = archive;
      command.target = commandLine.substr(tokens[split + 1].start, tokens.back().end - tokens[split + 1].start);
      return command;
    }
  }
  Usage(L"unpack: too many paths");
}

}  // namespace albrix

/*
 * Builds the About text from the library's version strings, a fixed description and today's date,
 * with CR LF between lines, and cuts such text back into lines. The timer of the About box reads
 * it once, through SplitLines, on its first tick.
 */
#include "AboutText.h"

#include <cstdio>

#include "AnsiText.h"

namespace albrix {
namespace {

constexpr wchar_t kNewLine[] = L"\r\n";

const wchar_t* const kDescription[] = {
    L"Korrin控件组是一套可以更换外观的界面控件：",
    L"滚动条、列表框、组合框、选项按钮、复选框、",
    L"框架、超链接标签和提示框。",
    L"每个控件既可以用自己的外观图片绘制，",
    L"也可以跟随桌面主题；",
    L"控件可以自行注册，放在任何能够容纳",
    L"ActiveX 控件的程序窗口上使用。",
};

// One string of the library's version record ("" when it has none).
std::wstring VersionString(HINSTANCE library, const char* name) {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(library, path, MAX_PATH);
  // A zero length means failure, and MAX_PATH means the path may have been cut short.
  if (length == 0 || length >= MAX_PATH) return L"";
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
  if (size == 0) return L"";
  std::string block(size, '\0');
  if (!GetFileVersionInfoA(path, 0, size, block.data())) return L"";
  struct Translation {
    WORD language;
    WORD codePage;
  }* translation = nullptr;
  UINT translationSize = 0;
  if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                      &translationSize) ||
      translationSize < sizeof(Translation))
    return L"";
  char key[96];
  // Only the first translation is used; language 0x0409 with code page 0x04b0 gives the block
  // "040904b0".
  std::snprintf(key, sizeof key, "\\StringFileInfo\\%04x%04x\\%s", translation->language, translation->codePage, name);
  char* value = nullptr;
  UINT valueSize = 0;
  if (!VerQueryValueA(block.data(), key, reinterpret_cast<void**>(&value), &valueSize) || !value) return L"";
  // valueSize counts the terminating null, which is dropped here.
  return FromAnsi(std::string(value, valueSize > 0 ? valueSize - 1 : 0).c_str());
}

std::wstring Today() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  wchar_t date[16];
  // Ten characters and a null fit easily in 16.
  std::swprintf(date, 16, L"%04u-%02u-%02u", now.wYear, now.wMonth, now.wDay);
  return date;
}

}  // namespace

std::wstring AboutText(HINSTANCE library) {
  std::wstring text = L"产品名称: " + VersionString(library, "FileDescription") + L" " +
                      VersionString(library, "ProductName") + kNewLine;
  text += kNewLine;
  for (const wchar_t* line : kDescription) text += std::wstring(line) + kNewLine;
  text += kNewLine;
  text += kNewLine;
  // Fifty spaces push the date toward the right of the text area.
  text += std::wstring(50, L' ') + Today() + kNewLine;
  for (int i = 0; i < 4; ++i) text += kNewLine;
  return text;
}

std::vector<std::wstring> SplitLines(const std::wstring& text) {
  std::vector<std::wstring> lines;
  std::size_t start = 0;
  // Each cut skips the two characters of CR LF.
  for (std::size_t at; (at = text.find(kNewLine, start)) != std::wstring::npos; start = at + 2)
    lines.push_back(text.substr(start, at - start));
  // The rest is always added, so empty text gives one empty line and a trailing CR LF gives an
  // empty last line.
  lines.push_back(text.substr(start));
  return lines;
}

}  // namespace albrix

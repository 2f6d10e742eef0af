// A console program for the command-runner tests: writes what its arguments ask for.
//   OutputChild bytes N   N bytes to standard output in one write
//   OutputChild split     255 bytes, then two Chinese characters, in one write
//   OutputChild both      "out" to standard output and "err" to standard error
//   OutputChild exit N    nothing, ending with exit code N
//   OutputChild linger MS closes its output, then stays MS milliseconds
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

static void Write(DWORD which, const std::string& bytes) {
  DWORD written = 0;
  WriteFile(GetStdHandle(which), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "bytes") == 0) {
    std::string bytes;
    for (int i = 0, n = std::atoi(argv[2]); i < n; ++i) bytes.push_back(static_cast<char>('a' + i % 26));
    Write(STD_OUTPUT_HANDLE, bytes);
  } else if (argc >= 2 && std::strcmp(argv[1], "split") == 0) {
    Write(STD_OUTPUT_HANDLE, std::string(255, 'x') + "\xD6\xD0\xCE\xC4");  // "中文" in code page 936
  } else if (argc >= 2 && std::strcmp(argv[1], "both") == 0) {
    Write(STD_OUTPUT_HANDLE, "out");
    Write(STD_ERROR_HANDLE, "err");
  } else if (argc >= 3 && std::strcmp(argv[1], "exit") == 0) {
    return std::atoi(argv[2]);
  } else if (argc >= 3 && std::strcmp(argv[1], "linger") == 0) {
    CloseHandle(GetStdHandle(STD_OUTPUT_HANDLE));
    CloseHandle(GetStdHandle(STD_ERROR_HANDLE));
    Sleep(static_cast<DWORD>(std::atoi(argv[2])));
  } else {
    return 2;
  }
  return 0;
}

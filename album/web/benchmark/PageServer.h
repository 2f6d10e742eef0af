#pragma once
// A web server inside the benchmark program, on 127.0.0.1 at a port the system picks: it
// answers "/page.htm" with the page and every other path with the picture, one request a
// connection, one connection at a time. The view's transfers fetch from it as from any server.
#include <winsock2.h>
// before windows.h
#include <windows.h>

#include "support/LoopbackListener.h"

#include <atomic>
#include <string>
#include <thread>

namespace albrix::bench {

class PageServer {
 public:
  PageServer(std::string page, std::string picture) : page_(std::move(page)), picture_(std::move(picture)) {
    listener_ = test::ListenOnLoopback(port_);
    thread_ = std::thread([this] { Run(); });
  }
  PageServer(const PageServer&) = delete;
  PageServer& operator=(const PageServer&) = delete;
  ~PageServer() {
    closesocket(listener_);  // the waiting accept fails: the thread ends
    thread_.join();
    WSACleanup();
  }

  std::wstring Url(const std::wstring& path) const {
    return L"http://127.0.0.1:" + std::to_wstring(port_) + L"/" + path;
  }
  // Pictures answered so far.
  long Pictures() const { return pictures_; }

 private:
  void Run() {
    for (;;) {
      const SOCKET client = accept(listener_, nullptr, nullptr);
      if (client == INVALID_SOCKET) return;
      Answer(client);
      closesocket(client);
    }
  }

  void Answer(SOCKET client) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
      const int got = recv(client, buffer, sizeof buffer, 0);
      if (got <= 0) return;
      request.append(buffer, static_cast<std::size_t>(got));
    }
    const bool page = request.compare(0, 14, "GET /page.htm ") == 0;
    const std::string& body = page ? page_ : picture_;
    const std::string head = std::string("HTTP/1.0 200 OK\r\nContent-Type: ") + (page ? "text/html" : "image/bmp") +
                             "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
    if (!Send(client, head) || !Send(client, body)) return;
    if (!page) ++pictures_;
  }

  static bool Send(SOCKET client, const std::string& bytes) {
    for (std::size_t sent = 0; sent < bytes.size();) {
      const int n = send(client, bytes.data() + sent, static_cast<int>(std::min<std::size_t>(bytes.size() - sent, 1 << 16)), 0);
      if (n <= 0) return false;
      sent += static_cast<std::size_t>(n);
    }
    return true;
  }

  std::string page_, picture_;
  SOCKET listener_ = INVALID_SOCKET;
  int port_ = 0;
  std::atomic<long> pictures_{0};
  std::thread thread_;
};

}  // namespace albrix::bench

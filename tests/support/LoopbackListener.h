#pragma once
// A listening TCP socket on 127.0.0.1 at a port the system picks, for servers inside a test or
// benchmark program. It starts the sockets library for its caller, who cleans it up after
// closing the socket.
#include <winsock2.h>

namespace albrix::test {

inline SOCKET ListenOnLoopback(int& port) {
  WSADATA data;
  WSAStartup(MAKEWORD(2, 2), &data);
  const SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
  listen(listener, SOMAXCONN);
  int length = sizeof address;
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return listener;
}

}  // namespace albrix::test

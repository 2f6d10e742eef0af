#pragma once
// The updater's transfer object: checks that the update server can be reached and copies one
// resource, given by its full address, into a local file over HTTP. It runs on the
// user-interface thread and serves the message queue after every block through the window
// runtime's own loop (keyboard, mnemonics and dialog keys included), so the window stays
// responsive and a cancel request can arrive during the transfer.
#include <functional>
#include <string>

namespace albrix {

class DownloadFile {
 public:
  // The number of the "cannot connect" and "download failed" endings.
  static constexpr long kFailedNumber = static_cast<long>(0x800403E8);

  // `serverRoot` is the address CheckinternetConnection asks for.
  explicit DownloadFile(std::wstring serverRoot);
  // The deployment's update server.
  DownloadFile();

  // Exactly one of these ends every transfer, raised after every handle is closed, so a
  // handler may start the next transfer with the same object.
  std::function<void()> DownloadComplate;
  std::function<void(const std::wstring& description, long number)> DownloadFailed;
  std::function<void()> DownloadCanceled;
  // During a transfer: the size the server announced (0 when unknown), then the bytes
  // written so far after each block.
  std::function<void(long size)> GetFileZise;
  std::function<void(long total)> BytesReceived;

  // Copies the resource at `url` into `fileName`. A local file that cannot be opened or
  // written throws PlatformError once every handle is closed; the partly written file stays.
  void Download(const std::wstring& url, const std::wstring& fileName);
  // Stops the running transfer after its current block; a request made while none runs is
  // cleared by the next transfer's start.
  void CancelDownload() { cancelRequest_ = true; }
  bool CheckinternetConnection() const;

 private:
  enum class Ending { Complete, Failed, Canceled };
  Ending Transfer(const std::wstring& url, const std::wstring& fileName, std::wstring& failure);

  std::wstring serverRoot_;
  bool cancelRequest_ = false;
};

}  // namespace albrix

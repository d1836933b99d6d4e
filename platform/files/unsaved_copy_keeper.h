// This instance's copy of its unsaved text (core/files/unsaved_copy.h) in the
// recovery folder (platform/files/recovery_folder.h): its name, its lock, and a
// thread of its own that writes it, so that the copy of a long document
// never stalls the window. The window hands over a snapshot of the text; the
// thread encodes it and writes it through the safe save, so that a process
// ended in the middle leaves the previous copy whole.
#pragma once

#include <windows.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "core/files/unsaved_copy.h"
#include "platform/handles.h"

namespace kelp {

class UnsavedCopyKeeper {
 public:
  // `folder` empty: nothing is ever written.
  explicit UnsavedCopyKeeper(std::wstring folder);
  // Carries out the last request, then ends the thread; the lock goes with the
  // object, a copy still kept stays for the next start.
  ~UnsavedCopyKeeper();
  UnsavedCopyKeeper(const UnsavedCopyKeeper&) = delete;
  UnsavedCopyKeeper& operator=(const UnsavedCopyKeeper&) = delete;

  // A recovered copy, whose lock the caller holds, becomes this instance's.
  void Adopt(std::wstring name, FileHandle lock);
  // Requests replace one another: only the latest is carried out.
  void Write(UnsavedCopy copy);
  void Remove();
  // True from a Write until the Remove that follows it.
  bool Kept() const { return kept_; }
  // Returns once every request made so far has been carried out.
  void WaitUntilIdle();
  // The copy's full path; empty before the first Write or Adopt.
  std::wstring Path() const { return name_.empty() ? std::wstring() : folder_ + name_; }

 private:
  struct Request {
    std::wstring path;
    std::optional<UnsavedCopy> copy;  // none: the copy is removed
  };
  void Enqueue(std::wstring path, std::optional<UnsavedCopy> copy);
  void Run();

  std::wstring folder_;
  std::wstring name_;
  FileHandle lock_;
  bool kept_ = false;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<Request> pending_;
  bool busy_ = false;
  bool ending_ = false;
  std::thread thread_;
};

}  // namespace kelp

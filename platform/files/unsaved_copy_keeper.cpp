/*
 * Writes or deletes one unsaved copy on a background thread, fed through a single request slot.
 * Write and Remove fill pending_ by way of Enqueue, and Run empties it; a request still waiting
 * there is overwritten by the next. The mutex guards pending_, busy_ and ending_, but not name_,
 * lock_ and kept_, so the public methods belong on one thread.
 */
#include "platform/files/unsaved_copy_keeper.h"

#include <atomic>
#include <cstdint>

#include "core/files/recovery_plan.h"
#include "platform/files/recovery_folder.h"
#include "platform/files/safe_save.h"
#include "platform/text/text_convert.h"

namespace kelp {
namespace {

// Unique among this process's windows too (the tests create several).
std::uint64_t FreshStamp() {
  static std::atomic<std::uint32_t> counter{0};
  FILETIME now;
  ::GetSystemTimeAsFileTime(&now);
  // The clock may read the same twice in a row; the counter then sets the sums apart, as T + 0 and
  // T + 1.
  return ((static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime) + counter++;
}

}  // namespace

UnsavedCopyKeeper::UnsavedCopyKeeper(std::wstring folder) : folder_(std::move(folder)) {}

UnsavedCopyKeeper::~UnsavedCopyKeeper() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    ending_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void UnsavedCopyKeeper::Adopt(std::wstring name, FileHandle lock) {
  // A request under the old name must finish before its lock is let go below.
  WaitUntilIdle();
  name_ = std::move(name);
  lock_ = std::move(lock);
  kept_ = true;
}

void UnsavedCopyKeeper::Write(UnsavedCopy copy) {
  if (folder_.empty()) return;
  if (!lock_) {
    name_ = ToWide(UnsavedCopyName(::GetCurrentProcessId(), FreshStamp()));
    lock_ = ClaimUnsavedCopy(folder_, name_);
    if (!lock_) return;
  }
  kept_ = true;
  Enqueue(Path(), std::move(copy));
}

void UnsavedCopyKeeper::Remove() {
  if (!kept_) return;
  kept_ = false;
  Enqueue(Path(), std::nullopt);
}

void UnsavedCopyKeeper::Enqueue(std::wstring path, std::optional<UnsavedCopy> copy) {
  {
    std::lock_guard<std::mutex> guard(mutex_);
    pending_ = {std::move(path), std::move(copy)};
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  changed_.notify_all();
}

void UnsavedCopyKeeper::WaitUntilIdle() {
  std::unique_lock<std::mutex> guard(mutex_);
  changed_.wait(guard, [this] { return !pending_ && !busy_; });
}

void UnsavedCopyKeeper::Run() {
  std::unique_lock<std::mutex> guard(mutex_);
  for (;;) {
    changed_.wait(guard, [this] { return pending_ || ending_; });
    // Only an empty slot ends the thread, so a request made just before destruction is still
    // carried out.
    if (!pending_) return;
    Request request = std::move(*pending_);
    pending_.reset();
    // Set under the same lock that empties the slot; otherwise WaitUntilIdle could return while
    // the file is still being written.
    busy_ = true;
    guard.unlock();
    // A copy that cannot be written (a full disk) leaves the last one in
    // place; the next change tries again.
    if (request.copy)
      SaveFileSafely(request.path, EncodeUnsavedCopy(*request.copy));
    else
      ::DeleteFileW(request.path.c_str());
    request = {};
    guard.lock();
    busy_ = false;
    changed_.notify_all();
  }
}

}  // namespace kelp

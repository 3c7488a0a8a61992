/*
 * Builds the steps of a transfer's protocol, its pauses and timed answers, from short link reads
 * that an abort can end early. Waits and reads are cut into slices, so a flag raised from another
 * thread is noticed between two of them. Every read goes through Collect. The flag is not cleared
 * here: once it is raised, reads come back empty until ClearAbort is called.
 */
#include "studio/transfer/session.h"

#include <algorithm>
#include <chrono>

namespace orvek::transfer {

namespace {
// A read waits at most this long before it looks at the abort request again.
constexpr os::Duration kPollSlice = std::chrono::milliseconds(100);
}  // namespace

// An abort ends a wait early: the read that follows gives up at once all the same.
void TransferSession::WaitMilliseconds(int milliseconds) {
  const os::Duration end = clock_.Now() + std::chrono::milliseconds(milliseconds);
  while (!abort_) {
    const os::Duration now = clock_.Now();
    if (now >= end) break;
    clock_.Sleep(std::min(kPollSlice, end - now));
  }
}

Status TransferSession::WriteTransferBytes(ByteView bytes) { return link_->Write(bytes); }

Bytes TransferSession::Collect(std::size_t count, int timeoutMs) {
  Bytes got;
  const os::Duration deadline = clock_.Now() + std::chrono::milliseconds(timeoutMs);
  while (got.size() < count && !abort_) {
    const os::Duration now = clock_.Now();
    if (now >= deadline) break;
    const Bytes more = link_->Read(count - got.size(), std::min(kPollSlice, deadline - now));
    got.insert(got.end(), more.begin(), more.end());
  }
  return got;
}

Bytes TransferSession::ReadLogUploadAnswer(std::size_t count, int timeoutMs) {
  WaitMilliseconds(1000);
  return Collect(count, timeoutMs);
}

std::optional<std::uint8_t> TransferSession::ReadTransferAnswer(int timeoutMs) {
  const Bytes got = Collect(1, timeoutMs);
  if (got.empty()) return std::nullopt;
  return got[0];
}

std::optional<std::uint8_t> TransferSession::ReadAnyAnswer(int timeoutMs) {
  const auto answer = ReadTransferAnswer(timeoutMs);
  if (answer) WaitMilliseconds(1000);
  return answer;
}

std::optional<std::uint8_t> TransferSession::ReadHandshakeAnswer(std::uint8_t expected,
                                                                 int timeoutMs) {
  const os::Duration deadline = clock_.Now() + std::chrono::milliseconds(timeoutMs);
  while (!abort_) {
    const os::Duration now = clock_.Now();
    if (now >= deadline) break;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
    // A remainder under 1 ms rounds down to 0, and Collect would then leave without reading; 1 ms
    // still gives it a try.
    const auto byte = ReadTransferAnswer(static_cast<int>(std::max<std::int64_t>(left.count(), 1)));
    if (!byte) break;
    // The difference wraps in eight bits, so one comparison checks both ends of the range: with
    // 0x50 expected, 0x52 gives 2 and is returned, while 0x4F gives 255 and is passed over.
    if (static_cast<std::uint8_t>(*byte - expected) <= 3) return byte;
  }
  return std::nullopt;
}

}  // namespace orvek::transfer

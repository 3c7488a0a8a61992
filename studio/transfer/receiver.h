// The upload direction of the PC link: the application that a panel holds, and on request its
// logged data, over a serial port or USB.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/os/bytes.h"
#include "platform/os/status.h"
#include "studio/model/product.h"
#include "studio/transfer/link.h"
#include "studio/transfer/session.h"

namespace orvek::transfer {

enum class UploadKind { Application = 0, ApplicationWithLoggedData = 1 };

struct UploadedImage {
  /// The frames as they came: the image, filled up to a whole frame with what follows it.
  Bytes application;
  /// The contents of `Logger.bin`, when asked for.
  std::optional<Bytes> loggedData;
};

/// Opens the port at a rate; refusals carry the text to show.
using PortOpener = std::function<Result<std::unique_ptr<Link>>(int baudRate)>;

/// Receives an upload. The session's link is replaced by each port that `open` gives. On success
/// the panel has been released and the caller opens the application; on failure the status line
/// holds why, and so does the refusal.
Result<UploadedImage> UploadFromPanel(TransferSession& session, UploadKind kind,
                                      const PortOpener& open, model::ProductId pacingProduct = 0);

/// Receives an upload over the USB link that the session holds: the application in packets of
/// 64 bytes, so that it comes filled up to a whole packet, and the logged data likewise.
Result<UploadedImage> UploadOverUsb(TransferSession& session, UploadKind kind);

}  // namespace orvek::transfer

// The PC's side of the USB link: finding the device, and a panel's socket that says it is gone.
#include "studio/transfer/usb_link.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "formats/usb_link.h"
#include "tests/support/folders.h"

namespace orvek::transfer {
namespace {

TEST(UsbLink, WithoutThePortsSocketOrADeviceTheDeviceIsNotFound) {
  orvek::test::TemporaryFolder home;
  const auto missing = OpenUsbDevice(home.Get());
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.Why().text, "USB device not found. Can not proceed");

  // A socket whose device is off the bus answers that it is gone.
  std::filesystem::create_directories(home.Get() / "ports");
  const std::string path = (home.Get() / "ports" / "USB").string();
  const int listener = socket(AF_UNIX, SOCK_SEQPACKET, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.data(), path.size());
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  const int client = fork();
  if (client == 0) {
    const int panel = accept(listener, nullptr, nullptr);
    const std::uint8_t gone = std::uint8_t(formats::usblink::Message::Gone);
    send(panel, &gone, 1, 0);
    close(panel);
    _exit(0);
  }
  const auto gone = OpenUsbDevice(home.Get());
  ASSERT_FALSE(gone);
  EXPECT_EQ(gone.Why().text, "USB device not found. Can not proceed");
  close(listener);
}

}  // namespace
}  // namespace orvek::transfer

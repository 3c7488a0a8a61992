// Inside the data logger: the pages in RAM, the flash area and the state, as its recording and
// its flash work both see them.
#pragma once

#include <cstdint>
#include <span>

#include "firmware/common/data_logger.h"
#include "formats/logged_data.h"
#include "formats/tag_reference.h"

extern "C" {
extern unsigned char EventFlashStatus;
extern volatile unsigned char RtoF;
extern unsigned char SectPtr;
}

namespace orvek::firmware::logger::pages {

inline constexpr std::uint32_t kPageBytes = formats::kLoggedPageSize;
inline constexpr std::uint32_t kPageWords = kPageBytes / 2;
/// The fill level and the directory count the area in these.
inline constexpr std::uint32_t kUnitBytes = 0x10000;
inline constexpr std::uint32_t kHeaderWords = sizeof(formats::LoggedPageHead) / 2;

/// `Sys_Reg_Arry` byte 6: the flash area is full, is not full, the clock failed.
inline constexpr unsigned kStatusByte = 6;
inline constexpr std::uint8_t kFull = 0x01;
inline constexpr std::uint8_t kNotFull = 0x02;
void SetStatus(std::uint8_t set, std::uint8_t clear);

std::span<const std::uint8_t> Section();
std::uint8_t SectionByte(std::uint32_t offset);
const formats::TagReference* SectionTag(std::uint32_t offset);

/// The logger's flash area for the present size code; no units for an unknown code.
struct Area {
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  std::uint32_t units = 0;
};
Area FlashArea();
/// The erase blocks and the area are known, and the area holds nothing of the application, so
/// that flash work can be done.
bool FlashKnown();
bool Full();

std::uint16_t* Group1Start();
std::uint32_t PartWords();
formats::LoggedPageHead& HeadAt(int g, std::uint32_t word);
std::uint32_t WordsPerValue(int g);

/// Keeps a store from moving across the state's commit points.
inline void Barrier() { asm volatile("" ::: "memory"); }

/// Zeroes the page and the write positions, as after a transfer; the flash pointer stays.
void ClearPageAndPositions();
void CompletePrevPage();
/// A group starts logging into a new page.
void Open(int g);
/// A page opens at the group's write position, for a group that logs on.
void Store_Header(int g);
void Checktimings(int g);
void Checkbittask(int g);

/// Sets up or mends the state at start-up; finishes a transfer that a power cut broke off.
void CheckState();
void FinishTransfer();

}  // namespace orvek::firmware::logger::pages

// The application-file sections of the linearization, PID, time-proportional PWM, totalizer,
// pulse output and high-speed timer records. Each reader starts from the record's reset state and
// refuses a section that is cut short or counts more channels than the record holds.
#pragma once

#include "platform/os/bytes.h"
#include "platform/os/status.h"
#include "studio/model/function_blocks.h"

namespace orvek::fblocks {

void SaveLinearizationTable(const model::LinearizationTable& table, ByteWriter& out);
Status LoadLinearizationTable(ByteReader& in, model::LinearizationTable& table);

void SavePidBlocks(const model::PidBlockTable& table, ByteWriter& out);
Status LoadPidBlocks(ByteReader& in, model::PidBlockTable& table);

void SaveTimePropPwmTable(const model::TimePropPwmTable& table, ByteWriter& out);
Status LoadTimePropPwmTable(ByteReader& in, model::TimePropPwmTable& table);

void SaveTotalizerTable(const model::TotalizerTable& table, ByteWriter& out);
Status LoadTotalizerTable(ByteReader& in, model::TotalizerTable& table);

void SavePulseOutputConfig(const model::PulseOutputConfig& config, ByteWriter& out);
Status LoadPulseOutputConfig(ByteReader& in, model::PulseOutputConfig& config);

/// The section holds the first of the timer records.
void SaveHstConfig(const model::HstConfig& config, ByteWriter& out);
Status LoadHstConfig(ByteReader& in, model::HstConfig& config);

}  // namespace orvek::fblocks

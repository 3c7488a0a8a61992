// The application-file sections of the linearization, PID, time-proportional PWM, totalizer,
// pulse output and high-speed timer records. Each reader starts from the record's reset state and
// refuses a section that is cut short or counts more channels than the record holds.
#pragma once

#include "platform/os/bytes.h"
#include "platform/os/status.h"
#include "studio/model/function_blocks.h"

namespace orvek::fblocks {

void WriteLinearizationSection(const model::LinearizationTable& table, ByteWriter& out);
Status ReadLinearizationSection(ByteReader& in, model::LinearizationTable& table);

void WritePidSection(const model::PidBlockTable& table, ByteWriter& out);
Status ReadPidSection(ByteReader& in, model::PidBlockTable& table);

void WriteTimePropPwmSection(const model::TimePropPwmTable& table, ByteWriter& out);
Status ReadTimePropPwmSection(ByteReader& in, model::TimePropPwmTable& table);

void WriteTotalizerSection(const model::TotalizerTable& table, ByteWriter& out);
Status ReadTotalizerSection(ByteReader& in, model::TotalizerTable& table);

void WritePulseOutputSection(const model::PulseOutputConfig& config, ByteWriter& out);
Status ReadPulseOutputSection(ByteReader& in, model::PulseOutputConfig& config);

/// The section holds the first of the timer records.
void WriteHighSpeedTimerSection(const model::HstConfig& config, ByteWriter& out);
Status ReadHighSpeedTimerSection(ByteReader& in, model::HstConfig& config);

}  // namespace orvek::fblocks

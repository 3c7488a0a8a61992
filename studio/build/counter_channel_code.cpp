/*
 * Writes the C text for counting pulses: CountingBody gives the inside of an interrupt routine,
 * and ResetShare one input's part of the main loop's reset check. Both are put together from the
 * same small writers of values, outputs and tests, some of which leave a brace open for the caller
 * to close. In the firmware the two parts meet in the counter registers and in `preset_flag`,
 * which remembers the presets already acted on. The text of CounterAccessHelpers must stand ahead
 * of both in a source, since the values they write may call its functions.
 */
#include "studio/build/counter_channel_code.h"

#include <cstring>

#include "platform/os/text.h"
#include "studio/fblocks/c_text.h"

namespace orvek::build {
namespace {

using model::HscChannel;

// The kinds of a preset, limit or reset value. ValueOf takes each kind other than the two
// registers as a constant.
enum ValueKind : std::uint8_t { DataRegister = 0, EepromRegister = 1, Constant = 2 };

// Registers are read a byte at a time, so that a double word at an odd register reads right, and
// a register outside D0000 to D0999 reads as 0.
constexpr const char* kHelpers =
    R"(extern unsigned char ReadEEPROM(unsigned char HiAddr,unsigned char LoAddr);

/* Data registers n and n + 1 as one double word, low word first. */
static unsigned int CounterData(unsigned int Number)
{
	unsigned int Value=0,k;
	for(k=0;k<4;k++)
		if(Number*2+k<2000)
			Value|=(unsigned int)Data_Reg_Arry[Number*2+k]<<(8*k);
	return Value;
}

/* Retentive registers n and n + 1 of the EEPROM as one double word. */
static unsigned int CounterEeprom(unsigned int Number)
{
	unsigned int Value=0,k,Address;
	for(k=0;k<4;k++)
	{
		Address=Number*2+k;
		Value|=(unsigned int)ReadEEPROM((Address>>8)&0xFF,Address&0xFF)<<(8*k);
	}
	return Value;
}

/* A float into data registers n and n + 1. */
static void CounterStoreFloat(unsigned int Number, float Value)
{
	union { float Value; unsigned char Bytes[4]; } Float;
	unsigned int k;
	Float.Value=Value;
	for(k=0;k<4;k++)
		if(Number*2+k<2000)
			Data_Reg_Arry[Number*2+k]=Float.Bytes[k];
}

/* The float in data registers n and n + 1. */
static float CounterFloat(unsigned int Number)
{
	union { float Value; unsigned int Word; } Float;
	Float.Word=CounterData(Number);
	return Float.Value;
}
)";

// The name sits in an array of fixed size and need not end in a zero, so strnlen stops at the
// array's end.
std::string NameOf(const model::BlockName& name) {
  return fblocks::CStringLiteral(std::string(name.data(), strnlen(name.data(), name.size())));
}

/// A value of a preset, limit or reset, as a C expression.
std::string ValueOf(std::uint8_t kind, std::int32_t value) {
  switch (kind) {
    case DataRegister:
      return os::Format("CounterData(%u)", static_cast<unsigned>(value));
    case EepromRegister:
      return os::Format("CounterEeprom(%u)", static_cast<unsigned>(value));
  }
  // Constants are written unsigned, to match the unsigned counters they are compared with: -1
  // becomes 4294967295U.
  return os::Format("%uU", static_cast<unsigned>(value));
}

// The masks of one bit within its byte, whose offset the callers write as bit / 8. Bit 10 lies in
// byte 1, where Or gives 4 and And gives 251.
int Or(int bit) { return 1 << (bit % 8); }
int And(int bit) { return 255 - Or(bit); }

/// Sets or clears a preset's output; an output goes to its terminal at once.
std::string PresetOutput(const HscChannel& channel, int k, bool set, const char* indent) {
  // Kind 0 is an internal coil and needs the memory change alone. Another kind is an output, which
  // also gets an ExecuteLogic call: setting output 9 writes `*(OutputCoil + 1) |=2;` and then the
  // call with 30+9.
  const int o = channel.presetOutputBits[k];
  const char* area = channel.presetOutputKinds[k] == 0 ? "Coil" : "OutputCoil";
  std::string text = set ? os::Format("%s*(%s + %d) |=%d;\n", indent, area, o / 8, Or(o))
                         : os::Format("%s*(%s + %d) &= %d;\n", indent, area, o / 8, And(o));
  if (channel.presetOutputKinds[k] != 0) {
    text += os::Format("%sExecuteLogic((30+%u),(unsigned char *)\"NULL\");\n", indent,
                       static_cast<unsigned>(o));
  }
  return text;
}

/// The test of the reset input, read at once where it is a terminal.
std::string ResetTest(const HscChannel& channel, bool immediateUnlessCoil) {
  // The text ends inside the opened `if` block, which the caller must close. The flag matters only
  // for a kind other than 0 and 1: such a bit is read from InputCoil when the flag is true, and
  // from Coil when it is false.
  const int r = channel.resetBit;
  const bool input = immediateUnlessCoil ? channel.resetBitKind != 0 : channel.resetBitKind == 1;
  std::string text;
  if (input) text = os::Format("\n\tExecuteLogic((100+%d),(unsigned char *)\"NULL\");\n", r);
  return text +
         os::Format("\tif(((*(%s+%d) & %d)))\n\t{\n", input ? "InputCoil" : "Coil", r / 8, Or(r));
}

/// The test that tells a counter with a second input to count up.
Result<std::string> DirectionTest(const HscChannel& channel, model::ProductId product) {
  // Writes only the `if` line, and CountingBody adds both branches. The range check on q also
  // keeps the index into the mask tables within their four entries. The generated line reads
  // `temp1` or `GPPIE`, which InterruptRoutine declares for the same kind of model.
  const int q = channel.directionInput;
  const auto display = model::GetDisplayClass(product);
  if (q < 1 || q > 4 || display == model::DisplayClass::Graphic800x600) {
    return Failure(
        os::Format("The direction input X%d of a high-speed counter can not be read "
                   "on this model.",
                   q));
  }
  if (model::IsLargeScreenModel(product)) {
    constexpr const char* kMasks[] = {"0x04", "0x20", "0x40", "0x80"};
    return os::Format("\n\ttemp1 = *PHDR ;\n\n\tif( temp1 & %s )\n", kMasks[q - 1]);
  }
  constexpr const char* kMasks[] = {"0x0020", "0x0040", "0x0080", "0x0100"};
  return os::Format("\n\tif( *GPPIE & %s )\n", kMasks[q - 1]);
}

// Empty unless both rate and alarm are on and the type is 0 or 1. Type 0 uses the high limit
// alone, while type 1 adds a low one: with limits 100 and 80, the alarm goes on at 100, stays on
// at 90 and goes off at 80. The outer brace gives `Rate` a scope of its own.
std::string RateAlarm(const HscChannel& channel) {
  if (!channel.rateEnabled || !channel.alarmEnabled || channel.alarmType > 1) return "";
  const int a = channel.alarmBit;
  std::string text = os::Format("\t{\n\tfloat Rate=CounterFloat(%u);\n",
                                static_cast<unsigned>(channel.rateRegister));
  text += os::Format(
      "\tif(Rate>=(float)%s)\n\t{\n\t\tInternalCoil[%d]=(InternalCoil[%d]) | (%d);\n\t}\n",
      ValueOf(channel.highLimitKind, channel.highLimit).c_str(), a / 8, a / 8, Or(a));
  // Below the low limit the alarm goes off; between the limits it keeps its state.
  const std::string low = channel.alarmType == 0
                              ? "\telse\n"
                              : os::Format("\telse if(Rate<=(float)%s)\n",
                                           ValueOf(channel.lowLimitKind, channel.lowLimit).c_str());
  text += low + os::Format("\t{\n\t\tInternalCoil[%d]=(InternalCoil[%d]) & (%d);\n\t}\n\t}\n",
                           a / 8, a / 8, And(a));
  return text;
}

}  // namespace

std::string CounterAccessHelpers() { return kHelpers; }

// The text relies on the local variables that InterruptRoutine declares ahead of it. A counter of
// two inputs counts first and then tests the reset; a counter of one input counts only in the
// branch where the reset is off.
Result<std::string> CountingBody(const HscChannel& channel, int b, model::ProductId product) {
  const int c = channel.counterRegister;
  // The count from the table is held to 0 to 4, because k indexes the channel's preset arrays and
  // the second dimension of `preset_flag`.
  const int presets = std::clamp<int>(channel.presetCount, 0, 4);
  const bool twoInputs = channel.counterType == 1;
  // With direction 2 and a single input there is nothing to count here, so just the rate alarm
  // remains.
  if (channel.direction == 2 && !twoInputs) return RateAlarm(channel);
  std::string text;
  if (twoInputs) {
    const auto test = DirectionTest(channel, product);
    ORVEK_TRY(test);
    const int d = channel.directionOutputBit;
    // Counting down stops at 0: the registers are unsigned, and a decrement there would wrap to
    // 4294967295. The direction output is set while counting up and cleared otherwise, even when
    // the count stays at 0.
    text += *test +
            os::Format(
                "\t{\n\t\t\t*(pdwCounterRegister + %d) = *(pdwCounterRegister + %d) + 1;\n"
                "\n\t\tCoil[%d]=Coil[%d] | %d;\n\t}\n\n\telse\n\t{\n\n\t\tCoil[%d]=Coil[%d] & %d;\n"
                "\t\t\tif(*(pdwCounterRegister + %d)<=0)\t\t\t\t{\t\t\t\t}\t\t\telse"
                "\t\t\t\t*(pdwCounterRegister + %d) = *(pdwCounterRegister + %d) - 1;\n\t}\n",
                c, c, d / 8, d / 8, Or(d), d / 8, d / 8, And(d), c, c, c);
  }
  text += ResetTest(channel, true);
  // The EEPROM is too slow for an interrupt: the reset check of the main loop loads such a value.
  if (channel.resetValueKind != EepromRegister) {
    text += os::Format("\t\t*(pdwCounterRegister + %d) = %s;\n", c,
                       ValueOf(channel.resetValueKind, channel.resetValue).c_str());
  }
  if (!twoInputs) {
    // Rearms the presets that lie ahead of the count after the reset. Counting up from 0 with a
    // preset of 100, 0 < 100 holds, so the output goes off and the flag returns to 0, and the
    // block can run again at 100.
    for (int k = 0; k < presets; ++k) {
      text += os::Format("\t\tif( (*(pdwCounterRegister + %d)) %s (%s) )\n\t\t{\n", c,
                         channel.direction == 0 ? "<" : ">",
                         ValueOf(channel.presetValueKinds[k], channel.presetValues[k]).c_str());
      text += PresetOutput(channel, k, false, "\t\t\t");
      text += os::Format("\t\t\tpreset_flag[%d][%d]=0;\n\t\t}\n", b, k);
    }
  }
  // Closes the branch that ResetTest opened and starts the one for a pulse without reset.
  text += "\t\tExecuteLogic(1,(unsigned char *)" + NameOf(channel.resetBlock) +
          ");\n\n\t}\n\n\telse\n\n\t{\n";
  if (!twoInputs) {
    text += os::Format("\t\t*(pdwCounterRegister + %d) = *(pdwCounterRegister + %d) %s 1;\n\n", c,
                       c, channel.direction == 0 ? "+" : "-");
  }
  for (int k = 0; k < presets; ++k) {
    text += os::Format("\t\tdwCounterValue = *(pdwCounterRegister + %d);\n", c);
    text += os::Format("\t\tdwCompareValue = %s;\n",
                       ValueOf(channel.presetValueKinds[k], channel.presetValues[k]).c_str());
    if (twoInputs) {
      // The flag holds the side last acted on: 1 for at or above the preset, 2 for below it. With
      // a preset of 100, going from 99 to 100 sets the output and runs the rising block, 101 does
      // nothing more, and falling to 99 clears the output and runs the falling block. An equal
      // count takes the first branch, and a flag of 0 lets either side act.
      text += os::Format(
          "\t\t\tif(dwCounterValue >= dwCompareValue)\n\t\t\t{\n"
          "\t\t\t\tif(((preset_flag[%d][%d]) & 0x01) == 0x00)\n\t\t\t\t{\n",
          b, k);
      text += PresetOutput(channel, k, true, "\t\t\t\t\t");
      text +=
          "\t\t\t\t\tExecuteLogic(1,(unsigned char *)" + NameOf(channel.risingBlocks[k]) + ");\n";
      text += os::Format(
          "\t\t\t\t\tpreset_flag[%d][%d] = 0x01;\n\t\t\t\t}\n\t\t\t}\n"
          "\t\t\telse if(dwCounterValue <= dwCompareValue)\n\t\t\t{\n"
          "\t\t\t\tif(((preset_flag[%d][%d]) & 0x02) == 0x00)\n\t\t\t\t{\n",
          b, k, b, k);
      text += PresetOutput(channel, k, false, "\t\t\t\t\t");
      text +=
          "\t\t\t\t\tExecuteLogic(1,(unsigned char *)" + NameOf(channel.fallingBlocks[k]) + ");\n";
      text += os::Format("\t\t\t\t\tpreset_flag[%d][%d] = 0x02;\n\t\t\t\t}\n\t\t\t}\n", b, k);
    } else {
      // The block runs once when the count reaches the preset, and the flag holds it back on later
      // pulses. On the near side of the preset, output and flag are cleared on each pulse and no
      // block runs.
      const bool up = channel.direction == 0;
      text += os::Format(
          "\t\tif(dwCounterValue %s dwCompareValue)\n\t\t{\n"
          "\t\t\tif(preset_flag[%d][%d] == 0x00)\n\t\t\t{\n",
          up ? ">=" : "<=", b, k);
      text += PresetOutput(channel, k, true, "\t\t\t\t");
      text += "\t\t\t\tExecuteLogic(1,(unsigned char *)" +
              NameOf(up ? channel.risingBlocks[k] : channel.fallingBlocks[k]) + ");\n";
      text += os::Format("\t\t\t\tpreset_flag[%d][%d]=1;\n\t\t\t}\n\t\t}\n\t\telse\n\t\t{\n", b, k);
      text += PresetOutput(channel, k, false, "\t\t\t\t");
      text += os::Format("\t\t\t\tpreset_flag[%d][%d]=0;\n\t\t}\n", b, k);
    }
  }
  // The alarm text follows the closed if/else, so it is evaluated with or without a reset.
  return text + "\n\t}\n" + RateAlarm(channel);
}

// Unlike the interrupt, this part also loads a reset value kept in the EEPROM. The value goes into
// Ladder_Var19 once, and the steps after it use that copy.
std::string ResetShare(const HscChannel& channel, int b) {
  const int c = channel.counterRegister;
  std::string text = ResetTest(channel, false);
  text += "\t\tLadder_Var19=" + ValueOf(channel.resetValueKind, channel.resetValue) + ";\n";
  // The value is stored byte by byte, low byte first: for counter 10, bytes 40 to 43 take shifts
  // of 0, 8, 16 and 24. Counter 177 ends at byte 711, the last of CounterRegister.
  if (channel.countStorage == 0 && c >= 0 && c < 178) {
    for (int k = 0; k < 4; ++k) {
      text +=
          os::Format("\t\t*(CounterRegister+%d)=(Ladder_Var19>>%d) & 0xFF;\n", 4 * c + k, 8 * k);
    }
    text += os::Format("\t\tPrevRateVal[%d]=Ladder_Var19;\n\t\tCurrentRateVal[%d]=Ladder_Var19;\n",
                       b, b);
  }
  text += "\t\tExecuteLogic(1,(unsigned char *)" + NameOf(channel.resetBlock) + ");\n";
  const int presets = std::clamp<int>(channel.presetCount, 0, 4);
  for (int k = 0; k < presets; ++k) {
    text += os::Format("\t\tpreset_flag[%d][%d]=0;\n", b, k);
    text +=
        "\t\tLadder_Var14=" + ValueOf(channel.presetValueKinds[k], channel.presetValues[k]) + ";\n";
    // Without a fixed direction of up or down, no side of the preset counts as not yet reached, so
    // only the flag is cleared.
    if (channel.direction > 1) continue;
    text += os::Format("\t\tif(Ladder_Var19%sLadder_Var14)\n\t\t{\n",
                       channel.direction == 0 ? "<" : ">");
    text += PresetOutput(channel, k, false, "\t\t");
    text += "\t\t}\n";
  }
  return text + os::Format("\t\tTotaliser_Count[%d]=Ladder_Var19;\n\t}\n", b);
}

}  // namespace orvek::build

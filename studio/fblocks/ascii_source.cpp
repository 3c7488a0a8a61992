/*
 * Builds the C source that hands the settings of two serial ports to the panel's driver. The head
 * declares the driver's variables for both ports; then a PortSource turns the record of a running
 * port into assignments inside ASCIICommunication_Call, and that port's transmit start and ladder
 * function follow behind it. At run time the settings come first, among them the copy of the start
 * coil into TransmitEnableBit, which the transmit start then compares with its previous value. The
 * assignments share the scratch variable Val, so a use of Val must directly follow the statement
 * that loads it.
 */
#include "studio/fblocks/ascii_source.h"

#include <algorithm>

#include "formats/ascii_port_symbols.h"
#include "platform/os/text.h"
#include "studio/fblocks/c_text.h"

namespace orvek::fblocks {
namespace {

using model::AsciiPortConfig;
using model::Operand;

constexpr const char* kPortFunctions[] = {
    "void write_serial_byte{{P}}(unsigned char Byte);",
    "void SetDirectionPort{{P}}(void);",
    "void ASCII_Transmit{{P}}_760(unsigned int Address);",
    "void IntDataToASCII{{P}}(unsigned int Address);",
};

// One driver variable, named around the port number: prefix Com and suffix Delay give Com1Delay on
// port 1. The dimension is appended last, so an empty one declares a plain variable.
struct PortVariable {
  const char* type;
  const char* prefix;
  const char* suffix;
  const char* dimension;
};

// Stringizing turns a list entry into four texts and an omitted argument into an empty one. A
// variable added to the list therefore gets its extern here without further change.
#define ORVEK_PORT_VARIABLE(type, prefix, suffix, dimension) {#type, #prefix, #suffix, #dimension},
constexpr PortVariable kPortVariables[] = {ORVEK_ASCII_PORT_VARIABLES(ORVEK_PORT_VARIABLE)};
#undef ORVEK_PORT_VARIABLE

// An entry becomes adjacent string literals, which the compiler joins. This works only while the
// list puts nothing, such as a comma, between its entries.
#define ORVEK_SHARED_VARIABLE(type, name) "extern " #type " " #name ";\n"
constexpr const char* kSharedVariables = ORVEK_ASCII_SHARED_VARIABLES(ORVEK_SHARED_VARIABLE);
#undef ORVEK_SHARED_VARIABLE

// The enable bits and HiLow flags are defined here, not declared extern, so the generated source
// owns them. Registers lie low byte first: AsciiRegister(5) joins bytes 10 and 11. The range tests
// in both helpers matter because a register number can itself come from a register at run time.
constexpr const char* kHead =
    R"(extern unsigned char Data_Reg_Arry[2000],InternalCoil[626],OutputCoil[14],InputCoil[14];
extern void (*ExecuteLogic)(unsigned int command, unsigned char *BlockName);
{{EXTERNS}}
unsigned char TransmitEnableBit1,PrevTransmitEnableBit1,TransmitEnableBit2,PrevTransmitEnableBit2,HiLow1,HiLow2;
unsigned short *TempPtr1,*SpShPtr1;

void ASCIICommunication_Call(void);
void ASCIITxCommPort1(void);
void ASCIITxCommPort2(void);
void EXEC_ASCIICOM1_LADDER(void);
void EXEC_ASCIICOM2_LADDER(void);

/* A data register; one outside D0000 to D0999 reads as 0. */
static unsigned short AsciiRegister(unsigned int Number)
{
	if(Number>=1000)
		return 0;
	return Data_Reg_Arry[Number*2] | (Data_Reg_Arry[(Number*2)+1]<<8);
}

/* A byte of the data registers; one past D0999 reads as 0. */
static unsigned char AsciiByte(unsigned int Offset)
{
	return Offset<2000 ? Data_Reg_Arry[Offset] : 0;
}

)";

/// Statements that leave a value operand in `Val`: a register, a constant, or the register that a
/// register names.
std::string ValueSource(const Operand& operand) {
  // Kind 2 nests the helper: with number 20 and 300 in D0020, Val becomes the content of D0300. An
  // unknown kind still assigns 0, since the next statement would otherwise pick up the Val of an
  // earlier setting.
  switch (operand.kind) {
    case 0:
      return os::Format("\tVal=AsciiRegister(%d);\n", operand.number);
    case 1:
      return os::Format("\tVal=(unsigned short)%d;\n", operand.number);
    case 2:
      return os::Format("\tVal=AsciiRegister(AsciiRegister(%d));\n", operand.number);
  }
  return "\tVal=0;\n";
}

/// The byte offset of a register address into `Data_Reg_Arry`.
std::string AddressSource(const std::string& target, const Operand& operand) {
  // Kind 1 means here that the register holds the address, whereas in ValueSource it is a
  // constant. The result counts bytes, hence the doubling: a direct 100 gives 200, and an indirect
  // 100 with 250 in D0100 gives 500.
  if (operand.kind == 1) {
    return os::Format("\tVal=AsciiRegister(%d);\n\t%s=Val*2;\n", operand.number, target.c_str());
  }
  return os::Format("\t%s=%d;\n", target.c_str(), operand.number * 2);
}

// Bits are numbered through the coil bytes: bit 19 has mask 1<<3 = 8, in byte 19/8 = 2, which the
// callers work out themselves.
int BitMask(int bit) { return 1 << (bit % 8); }

/// The driver's checksum selection and length for a method and sub-method of the wizard's lists.
std::string Checksum(const std::string& port, const char* prefix, std::int32_t enabled,
                     std::int32_t method, std::int32_t subMethod) {
  if (!enabled) return os::Format("\t%s_NoOfCRCBytes%s=0;\n", prefix, port.c_str());
  std::string text;
  // Maps sub-methods 0 to 3 of method 0 to the driver's numbers, so sub-method 3 becomes selection
  // 1 with one checksum byte. Method 1 with sub-method 0 becomes selection 0 with two bytes. Other
  // combinations leave the selection unassigned but still write a length.
  constexpr int kSelections[] = {2, 3, 4, 1};
  if (method == 0 && subMethod >= 0 && subMethod < 4) {
    text = os::Format("\t%s_CRCSelection%s=%d;\n", prefix, port.c_str(), kSelections[subMethod]);
  } else if (method == 1 && subMethod == 0) {
    text = os::Format("\t%s_CRCSelection%s=0;\n", prefix, port.c_str());
  }
  return text + os::Format("\t%s_NoOfCRCBytes%s=%d;\n", prefix, port.c_str(), method == 0 ? 1 : 2);
}

/// The ten framing bytes as the driver's array; a byte that was never set is 0.
Result<std::string> FramingBytes(const std::string& array, const AsciiPortConfig::HexBytes& text) {
  std::string statements;
  // Ten elements are written whatever the count in use, so a bad pair beyond that count is refused
  // too. Characters 2i and 2i+1 form byte i: "0D" at positions 2 and 3 makes element 1 0x0D. A
  // digit beside a zero character is not an unset byte and fails the isHex test.
  for (int i = 0; i < 10; ++i) {
    const char high = text[2 * i];
    const char low = text[2 * i + 1];
    const auto isHex = [](char c) {
      return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    };
    std::string byte = "00";
    if (high != 0 || low != 0) {
      if (!isHex(high) || !isHex(low)) {
        std::string shown = {high, low};
        // A zero character would end the C string given to Format and cut the message short, so it
        // is shown as a blank.
        std::replace(shown.begin(), shown.end(), '\0', ' ');
        return Failure(
            os::Format("A start or end byte of the ASCII communication is not two "
                       "hexadecimal digits: \"%s\".",
                       shown.c_str()));
      }
      byte = {high, low};
    }
    statements += os::Format("\t%s[%d]=0x%s;\n", array.c_str(), i, byte.c_str());
  }
  return statements;
}

// Chooses in TransmitStart between starting a frame through the ASCII_Transmit functions and
// writing its first byte with write_serial_byte. A product not matched here gets the second form.
bool UsesInterruptTransmitter(model::ProductId id) {
  // The 722 is of the same processor family as the 721.
  return model::GetDisplayClass(id) == model::DisplayClass::Graphic800x600 || id == 646 ||
         id == 647 || id == 686 || id == 687 || id == 688 || id == 721 || id == 722;
}

// Gathers the statements of one port in text_, in the order the methods run. Settings appends
// without clearing, so call it once per object; TransmitStart does not touch that text. The record
// is held by reference and must outlive the object.
class PortSource {
 public:
  PortSource(const AsciiPortConfig& record, int port, model::ProductId product)
      : r_(record), p_(std::to_string(port)), product_(product) {}

  Result<std::string> Settings() {
    Parameters();
    if (const Status status = Transmit(); !status) return status.Why();
    if (const Status status = Receive(); !status) return status.Why();
    return text_;
  }

  std::string TransmitStart() const;

 private:
  void Line(const std::string& line) { text_ += "\t" + line + "\n"; }
  void Set(const char* name, std::int64_t value) {
    Line(os::Format("%s%s=%lld;", name, p_.c_str(), static_cast<long long>(value)));
  }
  std::string N(const char* name) const { return name + p_; }

  void Parameters();
  Status Transmit();
  Status Receive();

  const AsciiPortConfig& r_;
  std::string p_;
  model::ProductId product_;
  std::string text_;
};

// The four feature flags are written whether on or off, but the value behind a flag only when it
// is on, so the value of a disabled feature is left as it stands in the driver.
void PortSource::Parameters() {
  text_ += "\t/* Port parameters */\n";
  Set("ByteFormat", r_.byteFormat);
  Set("Response_Time", r_.responseTimeoutEnabled);
  Set("Response_Bit", r_.responseTimeoutBitEnabled);
  Set("Interframe_Delay", r_.interFrameDelayEnabled);
  Set("Retry_Count", r_.retryCountEnabled);
  if (r_.responseTimeoutEnabled) {
    text_ += ValueSource(r_.responseTimeout);
    // A time-out of kind 0, from a register, is divided by ten and other kinds are not; both are
    // then raised to at least 80. A register holding 500 gives 50 and so 80, while a constant 500
    // stays 500.
    Line(N("TimeOut") + (r_.responseTimeout.kind == 0 ? "=Val/10;" : "=Val;"));
    Line("if(" + N("TimeOut") + "<80)");
    Line("\t" + N("TimeOut") + " = 80;");
  }
  if (r_.responseTimeoutBitEnabled) Set("Value_Response_Bit", r_.responseTimeoutBit.number);
  if (r_.interFrameDelayEnabled) {
    text_ += ValueSource(r_.interFrameDelay);
    Line(N("Value_Interframe_Delay") + "=Val;");
  }
  if (r_.retryCountEnabled) {
    text_ += ValueSource(r_.retryCount);
    Line(N("Value_Retry_Count") + "=Val;");
  }
}

Status PortSource::Transmit() {
  text_ += "\t/* Transmission */\n";
  if (r_.txDataFormat == 1) {
    Set("TXIntDataFlag", 1);
    Set("TXDataTypeFlag", r_.txIntegerSize);
  } else {
    Set("TXIntDataFlag", 0);
  }
  text_ += AddressSource(N("TxStartAdd"), r_.txStart);
  text_ += ValueSource(r_.txCount);
  Line(N("TxNoBytes") + "=Val;");
  // Without frame rules the port sends no start or end bytes, whatever the record still holds;
  // nor does it send the bytes of a start or end that is not enabled, which the arrays lack.
  const bool framed = r_.txFrameRulesEnabled == 1;
  if (framed) {
    Set("TXD_NoOfSTXBytes", r_.txStxEnabled == 1 ? r_.txStxCount : 0);
    Set("TXD_NoOfETXBytes", r_.txEtxEnabled == 1 ? r_.txEtxCount : 0);
  }
  text_ += Checksum(p_, "TXD", r_.txChecksumEnabled, r_.txChecksumMethod, r_.txChecksumSubMethod);
  Set("Slient_STX_Time", r_.startSilenceEnabled);
  text_ += ValueSource(r_.startSilence);
  Line(N("Value_Slient_STX_Time") + "=Val;");
  Set("Slient_ETX_Time", r_.endSilenceEnabled);
  text_ += ValueSource(r_.endSilence);
  Line(N("Value_Slient_ETX_Time") + "=Val;");
  if (r_.txChecksumErrorBitEnabled) Set("Checksum_Error_Bit", r_.txChecksumErrorBit.number);
  Set("ST_TX_Bit_Enable_", r_.txStartBitEnabled);
  // Coil 19 gives Val=(InternalCoil[2])&(8). The masked value is reduced to 0 or 1 because the
  // transmit start compares TransmitEnableBit with exactly 1.
  const int startByte = r_.txStartBit / 8;
  Line(os::Format("Val=(InternalCoil[%d])&(%d);", startByte, BitMask(r_.txStartBit)));
  Line("if(Val!=0)");
  Line("\tTransmitEnableBit" + p_ + "=1;");
  Line("else");
  Line("\tTransmitEnableBit" + p_ + "=0;");
  Set("TX_Complt_Bit_Enable_", r_.txDoneBitEnabled);
  if (r_.txDoneBitEnabled == 1) Set("TxOutputBit", r_.txDoneBit);
  // The arrays are filled under the same conditions that gave their counts above, and not at all
  // for a count of 0, so leftover text in an unused start or end cannot cause a refusal.
  if (framed && r_.txStxEnabled == 1 && r_.txStxCount != 0) {
    const auto bytes = FramingBytes(N("TXD_STX_ARRAY"), r_.txStx);
    ORVEK_TRY(bytes);
    text_ += *bytes;
  }
  if (framed && r_.txEtxEnabled == 1 && r_.txEtxCount != 0) {
    const auto bytes = FramingBytes(N("TXD_ETX_ARRAY"), r_.txEtx);
    ORVEK_TRY(bytes);
    text_ += *bytes;
  }
  return {};
}

Status PortSource::Receive() {
  text_ += "\t/* Reception */\n";
  Set("RXIntDataFlag", r_.rxDataFormat == 1 ? 1 : 0);
  Set("ASA_Byte_RXD", r_.ruleOnByte);
  // A start that is not enabled is not waited for.
  Set("RXD_NoOfSTXBytes", r_.rxStxEnabled == 1 ? r_.rxStxCount : 0);
  if (r_.ruleOnBit == 1) {
    Set("RXD_ON_bit", 1);
    Set("RxEnableBit", r_.rxEnableBit.number);
  }
  if (r_.rxStxEnabled == 1 && r_.rxStxCount != 0) {
    const auto bytes = FramingBytes(N("RXD_STX_ARRAY"), r_.rxStx);
    ORVEK_TRY(bytes);
    text_ += *bytes;
  }
  if (r_.ruleAfterBreak == 1) {
    Set("RXD_After_break", 1);
    text_ += ValueSource(r_.breakTime);
    // A break time from a register is doubled and other kinds are taken as they are: a register
    // holding 15 gives 30, a constant 15 stays 15.
    Line(N("Value_RXD_After_break") + (r_.breakTime.kind == 0 ? "=Val*2;" : "=Val;"));
  }
  if (r_.ruleByCount == 1) {
    Set("RXD_No_Bytes", 1);
    text_ += ValueSource(r_.rxCount);
    Line(N("RxNoBytes") + "=Val;");
  }
  text_ += AddressSource(N("RxStartAdd"), r_.rxStart);
  Set("RXD_NoOfETXBytes", r_.rxEtxCount);
  if (r_.rxEtxEnabled == 1) {
    Set("RXD_ETX_F", 1);
    Set("RXD_NoOfETXBytes", r_.rxEtxCount);
  }
  if (r_.rxEtxEnabled == 1 && r_.rxEtxCount != 0) {
    const auto bytes = FramingBytes(N("RXD_ETX_ARRAY"), r_.rxEtx);
    ORVEK_TRY(bytes);
    text_ += *bytes;
  }
  text_ += Checksum(p_, "RXD", r_.rxChecksumEnabled, r_.rxChecksumMethod, r_.rxChecksumSubMethod);
  if (r_.rxDoneBitEnabled) {
    Set("RXD_COMTD_BIT", 1);
    Set("RxOutputBit", r_.rxDoneBit);
  }
  if (r_.rxChecksumErrorBitEnabled) Set("Checksum_Error_Bit", r_.rxChecksumErrorBit.number);
  return {};
}

// Composes the function that begins a frame when TransmitEnableBit changes from 0 to 1. It stores
// the bit as the previous one at its end, so a start coil that stays on sends one frame. An edge
// with TxNoBytes at 0 is used up without sending. ASCIICommunication_Call clears Retry_Flag just
// before the call, so a start from there reloads RetryCount.
std::string PortSource::TransmitStart() const {
  const std::string& p = p_;
  const bool interruptDriven = UsesInterruptTransmitter(product_);
  const bool countsSent = !model::IsModel285Family(product_) && !model::IsModel545Family(product_);
  const int doneByte = r_.txDoneBit / 8;
  const int clearMask = 255 - BitMask(r_.txDoneBit);

  // The branch for a frame without start bytes; sendStx below serves the one with them. Both set
  // the driver's time-out variables and the line direction before anything is sent.
  std::string firstByte = "\t\t\t\tDrv" + p + "Del1S=TimeOut" + p + ";\n\t\t\t\tDrv" + p +
                          "Timeout=0;\n\t\t\t\tHiLow" + p + "=0;\n";
  if (interruptDriven) {
    firstByte += "\t\t\t\tSetDirectionPort" + p + "();\n\t\t\t\tif(TXIntDataFlag" + p +
                 "==1)\n\t\t\t\t{\n\t\t\t\tIntDataToASCII" + p + "(TxStartAdd" + p +
                 ");\n\t\t\t\tASCII_Transmit" + p + "_760(TxStartAdd" + p +
                 ");\n\t\t\t\t}\n\t\t\t\telse if(ByteFormat" + p + "==0 || ByteFormat" + p +
                 "==1)\n\t\t\t\tASCII_Transmit" + p + "_760(0);\n";
  } else {
    // The first byte is the first register's high byte where the byte format sends it first.
    // The starting address itself stays as it is: the transmit interrupt that the first byte lets
    // in may make the rest of the frame from it at once, and the digits are of the register there.
    firstByte += "\t\t\t\tSetDirectionPort" + p + "();\n\t\t\t\tif(TXIntDataFlag" + p +
                 "==1)\n\t\t\t\t{\n\t\t\t\tIntDataToASCII" + p + "(TxStartAdd" + p +
                 ");\n\t\t\t\twrite_serial_byte" + p + "(TXIntDataBuff" + p + "[0]);\n";
    if (countsSent) firstByte += "\t\t\t\tIntSendCnt" + p + "++;\n";
    firstByte += "\t\t\t\t}\n\t\t\t\telse if(ByteFormat" + p + "==0 || ByteFormat" + p +
                 "==1)\n\t\t\t\twrite_serial_byte" + p + "(AsciiByte(TxStartAdd" + p +
                 "+ByteFormat" + p + "));\n";
  }
  const std::string sendStx =
      interruptDriven ? "\t\t\t\tASCII_Transmit" + p + "_760(0);\n"
                      : "\t\t\t\twrite_serial_byte" + p + "(TXD_STX_ARRAY" + p + "[0]);\n";
  // With a start silence no byte is written here: the generated code sets the Com delay flag and
  // time span instead. A silence of 0 is first raised to 1, so the span is at least 10; a value of
  // 5 gives 50.
  return "void ASCIITxCommPort" + p + "(void)\n{\n\tif(TransmitEnableBit" + p +
         "==1 && PrevTransmitEnableBit" + p + "==0)\n\t{\n\t\tif(Retry_Flag" + p +
         "==0)\n\t\t\tRetryCount" + p + "=Value_Retry_Count" + p + ";\n\t\tif(TxNoBytes" + p +
         "!=0)\n\t\t{\n\t\t\tAllowTransmit" + p + "=1;\n" +
         os::Format("\t\t\tInternalCoil[%d]=InternalCoil[%d] & %d;\n", doneByte, doneByte,
                    clearMask) +
         "\t\t\tif(Slient_STX_Time" + p + "==0)\n\t\t\t{\n\t\t\t\tif(TXD_NoOfSTXBytes" + p +
         "==0)\n\t\t\t\t{\n" + firstByte + "\t\t\t\t}\n\t\t\t\telse\n\t\t\t\t{\n\t\t\t\tDrv" + p +
         "Del1S=TimeOut" + p + ";\n\t\t\t\tDrv" + p + "Timeout=0;\n\t\t\t\tSetDirectionPort" + p +
         "();\n" + sendStx + "\t\t\t\t}\n\t\t\t}\n\t\t\telse\n\t\t\t{\n\t\t\t\tCom" + p +
         "Delay=1;\n\t\t\t\tif(Value_Slient_STX_Time" + p +
         "==0)\n\t\t\t\t\tValue_Slient_STX_Time" + p + "=1;\n\t\t\t\tCom" + p +
         "Timespan=Value_Slient_STX_Time" + p +
         "*10;\n\t\t\t}\n\t\t}\n\t}\n\tPrevTransmitEnableBit" + p + "=TransmitEnableBit" + p +
         ";\n}\n\n";
}

// With blocks switched off the function is still written, with an empty body, so that a running
// port has a definition for the prototype in the head.
std::string LadderBlocks(const AsciiPortConfig& record, int port) {
  std::string text = os::Format("void EXEC_ASCIICOM%d_LADDER(void)\n{\n", port);
  if (record.executeBlockEnabled) {
    const int count = std::clamp(record.blockNameCount, 0, model::kAsciiBlockNames);
    for (int k = 0; k < count; ++k) {
      const auto& slot = record.blockNames[k];
      // A name that fills its slot has no terminating zero, so the search for its end is bounded
      // by the slot.
      const std::string name(slot.data(), strnlen(slot.data(), slot.size()));
      text += "\tExecuteLogic(1,(unsigned char *)" + CStringLiteral(name) + ");\n";
    }
  }
  return text + "}\n\n";
}

}  // namespace

Result<std::string> GenerateAsciiCommSource(const AsciiSourceInputs& inputs) {
  std::string externs = kSharedVariables;
  for (const char* port : {"1", "2"}) {
    for (const PortVariable& v : kPortVariables) {
      externs += os::Format("extern %s %s%s%s%s;", v.type, v.prefix, port, v.suffix, v.dimension);
      // What the driver's delay takes, for a reader of the driver's side.
      if (std::string_view(v.prefix) == "Com" && std::string_view(v.suffix) == "Delay") {
        externs += " /* if you want to use delay in driver make this flag = 1 */";
      } else if (std::string_view(v.prefix) == "Com" && std::string_view(v.suffix) == "Timespan") {
        externs += os::Format(" /* com%s driver delay time = 255 * 100 usec */", port);
      }
      externs += "\n";
    }
    for (const char* line : kPortFunctions)
      externs += "extern " + FillHoles(line, {{"P", port}}) + "\n";
  }
  std::string text = FillHoles(kHead, {{"EXTERNS", externs}});
  std::string call =
      "void ASCIICommunication_Call(void)\n{\n\tunsigned int Temp;\n\tunsigned short Val;\n";
  std::string functions;
  bool any = false;
  for (int k = 0; k < 2; ++k) {
    if (!inputs.asciiPort[k]) continue;
    any = true;
    PortSource port(inputs.ports[k], k + 1, inputs.product);
    const auto settings = port.Settings();
    ORVEK_TRY(settings);
    call += os::Format("\t/* For COM%d */\n", k + 1) + *settings;
    functions += port.TransmitStart() + LadderBlocks(inputs.ports[k], k + 1);
  }
  // The flags and starts follow the settings of both ports, so no transmission begins before both
  // records are loaded. With two ports the order is settings 1, settings 2, both EXEC_PLC_ASCII
  // flags, start 1, start 2.
  for (int k = 0; k < 2; ++k) {
    if (!inputs.asciiPort[k]) continue;
    const bool blocks = inputs.ports[k].executeBlockEnabled != 0;
    call += os::Format("\tEXEC_PLC_ASCII%d=%d;\n", k + 1, blocks ? 1 : 0);
  }
  for (int k = 0; k < 2; ++k) {
    if (inputs.asciiPort[k])
      call += os::Format("\tRetry_Flag%d=0;\n\tASCIITxCommPort%d();\n", k + 1, k + 1);
  }
  // Nothing else uses Temp, and nothing uses Val when neither port runs; the casts to void keep a
  // C compiler from warning about them.
  call += any ? "\t(void)Temp;\n}\n\n" : "\t(void)Temp;\n\t(void)Val;\n}\n\n";
  return text + call + functions;
}

}  // namespace orvek::fblocks

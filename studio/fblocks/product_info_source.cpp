/*
 * Generates the C source that tells a unit its names, messages, screen layout and analog model,
 * and that moves its input calibration into flash. GenerateProductInfoSource fills the holes of
 * one template, with ProductName building the largest part. FindUnitLayout and FindDriverMessages
 * look up, in the installation's text tables, the kind of data that ProductInfoInputs carries into
 * the generator. Large screens and simulations get empty or trivial bodies in place of the flash
 * and EEPROM code.
 */
#include "studio/fblocks/product_info_source.h"

#include <algorithm>

#include "platform/os/text.h"
#include "studio/fblocks/c_text.h"

namespace orvek::fblocks {
namespace {

// Characters past this count are ignored. A field that the cut runs through has lost its closing
// '|', so Fields drops it as well.
constexpr std::size_t kLongestLine = 99;

// The order is that of UnitLayout: entry k names the variable that receives layout[k], and also
// the place of its field in the table.
constexpr const char* kLayoutNames[] = {"ROW_UNIT",  "ROW_COM", "COL_UNIT", "COL_COM", "FONT_UNIT",
                                        "FONT_COMP", "ROW_BY",  "COL_BY",   "FONT_BY"};

// The holes of the functions stand directly before the closing brace, so a text put into one must
// be empty or end with a line break.
constexpr const char* kSource = R"(#include <string.h>
#define CAL_START_ADDRESS 0xC8005000
#define CAL_END_ADDRESS 0xC8005FF0
#define CAL_CRC_ADDRESS 0xC8005FF4
#define NO_IP_CHANNEL {{CHANNELS}}
#define NO_OP_CHANNEL {{OUTPUTS}}

extern const char *MSG[32];
extern const char *MSG_USB[];
extern unsigned char ROW_UNIT,ROW_COM,COL_UNIT,COL_COM,FONT_UNIT,FONT_COMP,ROW_BY,COL_BY,FONT_BY;
extern unsigned char Msg_Cnt1,Msg_Cnt2;
extern const char *Driver1[10],*Driver2[10];
extern unsigned char *DataReg,Data_Reg_Arry[2000];
extern void get_ptr(void);
extern void ToggleWdi(void);
extern void Restart(void);
extern void Flash_Sector_Erase(unsigned int Address);
extern void FLASH_BURN(void);
extern void PowerDownSave(void);
extern void mask_interrupts(void);
extern void Timer2Disable(void);
extern void CacheDisable(void);
extern void DisTimer0(void);
extern void DisTimer3(void);
extern void DisHSPWM(void);
extern unsigned char EEPROM_sequential_read(unsigned char *block, unsigned char HiAddr,unsigned char LoAddr, unsigned char size);
extern char _source,_deststart,_destend;

void PRODUCT_NAME(void);
void CALIBRATION(void);
void COPY_RAM_TO_ROM(void);
int ReadEEP2By(void);

const char *ModelName;
unsigned char ModelTuk,AnaModel;
unsigned int AnaEEPAddr;
volatile unsigned short *CAL_BUFF,*Mem;
volatile unsigned int WriteCount;
volatile unsigned int *WriteOffset;

void PRODUCT_NAME(void)
{
{{PRODUCT_NAME}}}

void CALIBRATION(void)
{
{{CALIBRATION}}}

void COPY_RAM_TO_ROM(void)
{
{{COPY_RAM_TO_ROM}}}

int ReadEEP2By(void)
{
{{READ_EEPROM}}}
)";

// The calibration of the inputs is kept in EEPROM from address 3000 and in a flash sector. A unit
// whose sector is erased takes it back from the EEPROM, unless that is erased too.
constexpr const char* kRestore = R"(	get_ptr();
	if(AnaModel!=0)
	{
		unsigned int First,Second,Pass,Word,Value;
		AnaEEPAddr=3000;
		First=ReadEEP2By();
		AnaEEPAddr=3004;
		Second=ReadEEP2By();
		Mem=(volatile unsigned short *)CAL_START_ADDRESS;
		if(Mem[0]==0xFFFF && Mem[2]==0xFFFF && !(First==0xFFFF && Second==0xFFFF))
		{
			AnaEEPAddr=3000;
			for(Pass=0;Pass<10;Pass++)
			{
				ToggleWdi();
				for(Word=0;Word<10;Word++)
				{
					Value=ReadEEP2By();
					DataReg[(Pass*10+Word)*2]=Value & 0xFF;
					DataReg[(Pass*10+Word)*2+1]=(Value>>8) & 0xFF;
					AnaEEPAddr+=2;
				}
			}
			CAL_BUFF=(volatile unsigned short *)DataReg;
			WriteOffset=0;
			Mem=(volatile unsigned short *)CAL_START_ADDRESS;
			WriteCount=NO_IP_CHANNEL*10*2;
			COPY_RAM_TO_ROM();
		}
	}
)";

// COPY_RAM_TO_ROM takes no arguments: source, target and count are handed over in these globals,
// which have to be set before the call. Four channels give 4 * 10 * 2 = 80.
constexpr const char* kCalibration = R"(	CAL_BUFF=(volatile unsigned short *)DataReg;
	WriteOffset=0;
	Mem=(volatile unsigned short *)CAL_START_ADDRESS;
	WriteCount=NO_IP_CHANNEL*10*2;
	COPY_RAM_TO_ROM();
)";

// Interrupts, timers and cache are shut off and the block at _deststart is filled before the
// sector is erased. The erase address repeats CAL_START_ADDRESS as a number, so the two must
// change together. Restart comes last, so callers should place nothing after this call.
constexpr const char* kCopyRamToRom =
    R"(	volatile unsigned int *Control=(volatile unsigned int *)0xb7000000;
	mask_interrupts();
	*Control=*Control & 0x00ff;
	Timer2Disable();
	CacheDisable();
	DisTimer0();
	DisTimer3();
	DisHSPWM();
	memcpy(&_deststart,&_source,&_destend-&_deststart);
	Flash_Sector_Erase(0xC8005000);
	FLASH_BURN();
	PowerDownSave();
	Restart();
)";

// The low byte comes first: the bytes 0x34 and 0x12 give 0x1234. The restore code splits words in
// the same order when it fills DataReg.
constexpr const char* kReadEeprom = R"(	unsigned char Bytes[2]={0,0};
	EEPROM_sequential_read(Bytes,(AnaEEPAddr>>8)&0xFF,AnaEEPAddr&0xFF,2);
	return Bytes[0]+256*Bytes[1];
)";

// What product 845 shows in the place of the product list's message.
constexpr std::string_view kProduct845Message = "Built for a partner's machines";

// Both ends of a range belong to it, so 505 and 507 are in and 506 is not. FindUnitLayout gives
// zeros for a product outside these ranges, even if the table has a line for it.
constexpr bool IsUnitParameterProduct(model::ProductId id) {
  constexpr std::pair<unsigned, unsigned> kRanges[] = {
      {501, 505}, {507, 509}, {512, 513}, {521, 525}, {601, 605}, {641, 644},
      {646, 647}, {681, 684}, {686, 688}, {721, 722}, {801, 804}, {821, 826},
      {841, 845}, {861, 864}, {881, 888}, {901, 909}};
  return std::any_of(std::begin(kRanges), std::end(kRanges),
                     [id](const auto& range) { return id >= range.first && id <= range.second; });
}

/// The fields of a line of the installation's tables, each ended by '|'.
std::vector<std::string_view> Fields(std::string_view line) {
  // The fields are views into the caller's text and last no longer than it does. "501|2|3|x" gives
  // 501, 2 and 3, and a line without any '|' gives no fields.
  line = line.substr(0, kLongestLine);
  std::vector<std::string_view> fields = os::Split(line, '|');
  fields.pop_back();  // What follows the last '|'.
  return fields;
}

/// A driver text is a C string literal as the table gives it; anything else becomes one.
std::string DriverText(std::string_view text) {
  const std::string_view trimmed = os::Trim(text);
  // The length test keeps a lone quote from counting as both the opening and the closing one. A
  // quote or backslash inside also rules the text out, so it goes through CStringLiteral with its
  // outer quotes as part of the text.
  const bool literal = trimmed.size() >= 2 && trimmed.front() == '"' && trimmed.back() == '"' &&
                       trimmed.find('"', 1) == trimmed.size() - 1 &&
                       trimmed.find('\\') == std::string_view::npos;
  return literal ? std::string(trimmed) : CStringLiteral(trimmed);
}

std::string ProductName(const ProductInfoInputs& in, bool simulation) {
  using model::DisplayClass;
  const DisplayClass display = model::GetDisplayClass(in.product);
  const bool zeta = model::IsZetaModel(in.product);
  std::string text;
  const auto orientation =
      in.vertical ? formats::Orientation::Vertical : formats::Orientation::Horizontal;
  if (model::IsVertical230LineDisplay(in.product, orientation)) {
    for (int port = 0; port < 2; ++port) {
      // A port without a value writes nothing, while one with empty messages still writes a count
      // of 0.
      if (!in.drivers[port]) continue;
      const DriverMessages& messages = *in.drivers[port];
      // The panel walks as many texts as the count says, so it names only those written.
      const int count =
          std::clamp<int>(messages.count, 0, std::min<std::size_t>(10, messages.texts.size()));
      // Ports count from 0 here and from 1 in the generated names, so port 0 fills Msg_Cnt1 and
      // Driver1. The limit of 10 is the declared size of those arrays.
      text += os::Format("\tMsg_Cnt%d=%d;\n", port + 1, count);
      for (int i = 0; i < count; ++i) {
        text += os::Format("\tDriver%d[%d]=%s;\n", port + 1, i, messages.texts[i].c_str());
      }
    }
  }
  if (!zeta) text += "\tModelName=" + CStringLiteral(in.modelName.value_or("")) + ";\n";
  if (in.product == 845) {
    text += "\tMSG[2]=" + CStringLiteral(kProduct845Message) + ";\n\tMSG[1]=\"\";\n";
  } else {
    text += "\tMSG[2]=" + CStringLiteral(in.powerOnMessage) + ";\n";
    text += "\tMSG[1]=" + CStringLiteral(in.byMessage) + ";\n";
  }
  if (!zeta) {
    const std::string version = CStringLiteral(in.version.value_or(""));
    if (model::IsLargeScreenClass(display)) {
      text += "\tMSG[0]=" + version + ";\n";
      text +=
          "\tMSG_USB[0]=" + (in.product == 524 ? CStringLiteral("OVK_760_N_S0") : version) + ";\n";
    } else {
      text += "\tMSG[30]=" + version + ";\n";
      // A simulation gets the version in both places, MSG[30] and MSG[0].
      if (simulation) text += "\tMSG[0]=" + version + ";\n";
    }
    for (std::size_t k = 0; k < in.layout.size(); ++k) {
      text += os::Format("\t%s=%d;\n", kLayoutNames[k], in.layout[k]);
    }
  }
  // kRestore tests AnaModel, so a unit that gets 0 here carries the restore code without running
  // it.
  if (model::IsModelWithoutBuiltInIO(in.product)) {
    text += "\tAnaModel=0x00;\n\tModelTuk=0x00;\n";
  } else if (in.noAnalogIO) {
    text += "\tModelTuk=0xff;\n\tAnaModel=0x00;\n";
  } else {
    text += "\tModelTuk=0xff;\n\tAnaModel=0xff;\n";
  }
  // This must follow the lines that set AnaModel. The condition equals `flash` in
  // GenerateProductInfoSource, which gives ReadEEP2By and COPY_RAM_TO_ROM their real bodies; the
  // two have to stay in step. After a restore the flash is no longer erased, so the next start
  // passes over it.
  if (!model::IsLargeScreenClass(display) && !simulation) text += kRestore;
  return text;
}

}  // namespace

UnitLayout FindUnitLayout(std::string_view unitParameters, model::ProductId product,
                          bool vertical) {
  for (const std::string_view line : os::Lines(unitParameters)) {
    const std::vector<std::string_view> fields = Fields(line);
    if (fields.empty() || os::LeadingInteger(fields[0]) != product) continue;
    // The first line that matches decides, and fields missing from its end stay 0.
    if (!IsUnitParameterProduct(product)) continue;
    UnitLayout layout = {};
    // Field 0 is the product, fields 1 to 9 are the horizontal layout and 10 to 18 the vertical
    // one.
    const std::size_t first = vertical ? 10 : 1;
    for (std::size_t k = 0; k < layout.size() && first + k < fields.size(); ++k) {
      layout[k] = static_cast<int>(os::LeadingInteger(fields[first + k]));
    }
    return layout;
  }
  return {};
}

std::optional<DriverMessages> FindDriverMessages(std::string_view driverMessages,
                                                 model::DisplayClass displayClass, bool vertical,
                                                 std::optional<std::uint8_t> protocol, int port) {
  // No protocol gives no value, whereas a protocol without a line in the table gives empty
  // messages; ProductName treats the two differently.
  if (!protocol) return std::nullopt;
  std::optional<DriverMessages> found;
  for (const std::string_view line : os::Lines(driverMessages)) {
    const std::vector<std::string_view> fields = Fields(line);
    // Nine fields are needed because field 8 is read below.
    if (fields.size() < 9) continue;
    if (os::LeadingInteger(fields[0]) != model::Number(displayClass) ||
        os::LeadingInteger(fields[1]) != (vertical ? 1 : 0) ||
        os::LeadingInteger(fields[2]) != *protocol) {
      continue;
    }
    DriverMessages messages{.count = static_cast<int>(os::LeadingInteger(fields[3]))};
    for (const std::string_view text :
         {fields[4], fields[5], fields[6], fields[port == 1 ? 7 : 8]}) {
      // "Err" marks a text to leave out, so there can be fewer texts than the count read above: a
      // count of 4 with one "Err" leaves 3. ProductName lowers the count to match.
      if (text != "Err") messages.texts.push_back(DriverText(text));
    }
    // A later match replaces an earlier one, so the last line wins, unlike in FindUnitLayout.
    found = std::move(messages);
  }
  if (!found) return DriverMessages{};
  return found;
}

std::string GenerateProductInfoSource(const ProductInfoInputs& in, bool simulation) {
  const bool largeScreen = model::IsLargeScreenClass(model::GetDisplayClass(in.product));
  const bool panel320 = model::GetDisplayClass(in.product) == model::DisplayClass::Graphic320x240;
  const bool calibrates = (in.inputCalibration || in.outputCalibration) && !panel320 && !simulation;
  const bool flash = !largeScreen && !simulation;
  // NO_IP_CHANNEL takes the larger of the two counts, and the amount written to flash follows from
  // it: 2 inputs and 4 outputs give 4 channels.
  return FillHoles(kSource, {{"CHANNELS", std::to_string(std::max(in.inputCount, in.outputCount))},
                             {"OUTPUTS", std::to_string(in.outputCount)},
                             {"PRODUCT_NAME", ProductName(in, simulation)},
                             {"CALIBRATION", calibrates ? kCalibration : ""},
                             {"COPY_RAM_TO_ROM", flash ? kCopyRamToRom : ""},
                             {"READ_EEPROM", flash ? kReadEeprom : "\treturn 0;\n"}});
}

}  // namespace orvek::fblocks

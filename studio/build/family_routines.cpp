/*
 * Builds the text of C routines for the unit by choosing a per-family row from a constant table
 * and filling its `{{NAME}}` holes through `fblocks::FillHoles`. The timer's start and expiry both
 * take their row from `TextOf` and their bit statement from `OutputStatement`: the start clears
 * the bit, the expiry sets it. The EEPROM routines join a family's pin macros to one body that all
 * rows share, with two timing numbers filled in. No state is kept between calls, but the generated
 * pieces depend on each other: the expiry text may use registers and counters that only the start
 * text declares.
 */
#include "studio/build/family_routines.h"

#include "platform/os/text.h"
#include "studio/fblocks/c_text.h"

namespace orvek::build {
namespace {

// One family's share of the timer code. A null `expiry` makes `TimerExpiryRoutine` borrow the text
// of the table's first row.
struct TimerText {
  ProcessorFamily family;
  // Emitted by `TimerStartRoutine` even for a disabled timer. The Lh7a400 `Quicktick` uses
  // `IntDisable`, `Timer2Ctrl` and `_dwHSIsrCount` from here, so in the generated source this text
  // has to stand before the expiry routine.
  const char* registers;
  /// Leads every statement of the routines.
  const char* indent;
  /// Holes: INDENT, CLEAR, PRESET.
  const char* start;
  /// How the preset, PRESET_VALUE, starts the hardware timer.
  const char* preset;
  /// Holes: SET, BLOCK.
  const char* expiry;
};

// The first row doubles as the fallback for a family without a row and for a null `expiry`, so it
// must stay first and keep an expiry text. Oki and Sharp multiply the preset into a hardware
// register. Lh7a400 loads a fixed count and lets `Quicktick` count calls up to the preset; because
// it increments before it compares for equality, a preset of 0 would be missed, and the start text
// raises it to 1.
constexpr TimerText kTimerTexts[] = {
    {.family = ProcessorFamily::Oki,
     .registers = R"(volatile unsigned int *Compare_reg2 = (unsigned int *)0xb7f0004c;
volatile unsigned int *Timer_Control2 = (unsigned int *)0xb7f00040;
volatile unsigned int *Ilc = (unsigned int *)0x7bf00018;
)",
     .indent = "\t\t",
     .start = R"(		void QuicktickInit(void)
		{
unsigned int Ladder_Var19;
		if(FastTimer==1)
		{
{{CLEAR}}		*Ilc = *Ilc | 0x020;
{{PRESET}}		*Timer_Control2 = 0xB9;
		}
		else
		{
		*Timer_Control2 = *Timer_Control2 & 0xffe7;
{{CLEAR}}		}
		}
)",
     .preset = "\t\t*Compare_reg2 = (172) * ({{PRESET_VALUE}});\n",
     .expiry = R"(		void Quicktick(void)
		{
		if(FastTimer==1)
		{
{{SET}}		FastTimer=0;
		SERV_EXECUTE_PLC_LOGIC_BLOCK((unsigned char *){{BLOCK}});
		}
		}
)"},
    {.family = ProcessorFamily::Sharp,
     .registers =
         R"(		volatile unsigned int *rcpc_periphclkctrl = (volatile unsigned int *) 0xfffe2024 ;
		volatile unsigned int *Timer2Load = (volatile unsigned int*)(0xFFFC5000);
		volatile unsigned int *Timer2Ctrl = (volatile unsigned int*)(0xFFFC5000 + 0x008);
)",
     .indent = "\t\t",
     .start = R"(		void QuicktickInit(void)
		{
unsigned int Ladder_Var19;
		if(FastTimer==1)
		{
{{CLEAR}}		*rcpc_periphclkctrl = (*rcpc_periphclkctrl) & ~(0x020) ;
{{PRESET}}		*Timer2Ctrl = 0x00c8;
		}
		else
		{
		*Timer2Ctrl = 0x0048;
{{CLEAR}}		}
		}
)",
     .preset = "\t\t*Timer2Load = (0x65) * ({{PRESET_VALUE}});\n",
     .expiry = nullptr},
    {.family = ProcessorFamily::Lh7a400,
     .registers = R"(	volatile unsigned int *Timer2Load = (volatile unsigned int*)(0x80000C80);
	volatile unsigned int *Timer2Ctrl = (volatile unsigned int*)(0x80000C88);
	volatile unsigned int *IntEnable = (volatile unsigned int*)(0x80000508);
	volatile unsigned int *IntDisable = (volatile unsigned int*)(0x8000050C);
	volatile unsigned int _dwHSPresetValue=0,_dwHSIsrCount=0;
)",
     .indent = "\t\t\t",
     // The enable and disable registers take a one for each source they change; a read of the
     // disable register gives no mask that could be written back.
     .start = R"(	void QuicktickInit(void)
	{
unsigned int Ladder_Var19;
		if(FastTimer==1)
		{
{{CLEAR}}			*IntEnable = (1 << 22);
			*Timer2Load = 1844;
{{PRESET}}			if( _dwHSPresetValue == 0x00 )
				_dwHSPresetValue = 0x01;
			_dwHSIsrCount=0;
			*Timer2Ctrl = 0x00c0;
		}
		else
		{
			*IntDisable = (1 << 22);
			*Timer2Ctrl = 0x0000;
{{CLEAR}}		}
	}
)",
     .preset = "\t\t\t_dwHSPresetValue = ({{PRESET_VALUE}});\n",
     .expiry = R"(	void Quicktick(void)
	{
		_dwHSIsrCount++;
		if ( _dwHSIsrCount == _dwHSPresetValue )
		{
			*IntDisable = (1 << 22);
			*Timer2Ctrl = 0x0000;
			if(FastTimer==1)
			{
{{SET}}			FastTimer=0;
			SERV_EXECUTE_PLC_LOGIC_BLOCK((unsigned char *){{BLOCK}});
			}
		}
	}
)"},
};

constexpr const char* kEmptyStart = "\t\tvoid QuicktickInit(void)\n\t\t{\n\t\t}\n";
constexpr const char* kEmptyExpiry = "\t\tvoid Quicktick(void)\n\t\t{\n\t\t}\n";

// Returns a reference into the constant table, so it stays valid for the life of the program.
const TimerText& TextOf(ProcessorFamily family) {
  for (const TimerText& text : kTimerTexts) {
    if (text.family == family) return text;
  }
  // No row matched; the first row's texts are used rather than reporting an error.
  return kTimerTexts[0];
}

/// Sets or clears the timer's bit; an output goes to its terminal at once.
std::string OutputStatement(const HighSpeedTimerSettings& timer, const char* indent, bool set) {
  // The bit number must not be negative, or the shift below is undefined. Bit 21 gives byte 2 and
  // mask 1 << 5 = 32: setting writes `*(Coil+2)=*(Coil+2) | 32;` and clearing uses 255 - 32 = 223,
  // which keeps the other seven bits of the byte.
  const int byte = timer.bit / 8;
  const int mask = 1 << (timer.bit % 8);
  const char* area = timer.physicalOutput ? "OutputCoil" : "Coil";
  std::string text =
      set ? os::Format("%s*(%s+%d)=*(%s+%d) | %d;\n", indent, area, byte, area, byte, mask)
          : os::Format("%s*(%s+%d)=*(%s+%d) & %d;\n", indent, area, byte, area, byte, 255 - mask);
  // The terminal call takes the whole bit number, not the byte and mask: bit 21 gives `(30+21)`.
  // It follows the assignment, so `OutputCoil` already holds the new state when it runs. A plain
  // coil gets the assignment alone.
  if (timer.physicalOutput) {
    text += os::Format("%sExecuteLogic((30+%d),(unsigned char *)\"NULL\");\n", indent, timer.bit);
  }
  return text;
}

/// The preset is a constant, or the double word of a data register or of the one it points to.
std::string PresetStatements(const TimerText& text, const HighSpeedTimerSettings& timer) {
  using Preset = HighSpeedTimerSettings::Preset;
  // The kind is stored as a plain number, so the cast can give a value outside the enumeration;
  // the test for the two register kinds below catches that.
  const auto kind = static_cast<Preset>(timer.presetKind);
  if (kind == Preset::Constant) {
    // A constant goes straight into the family's statement: 50 on Oki gives `*Compare_reg2 = (172)
    // * (50);`.
    return fblocks::FillHoles(text.preset, {{"PRESET_VALUE", std::to_string(timer.preset)}});
  }
  // An unknown kind leaves the PRESET hole empty, so the start routine writes no preset of its
  // own.
  if (kind != Preset::DataRegister && kind != Preset::Indirect) return "";
  const char letter = kind == Preset::Indirect ? '@' : 'D';
  // The register number is doubled for the call: register 100 gives `GetBytes('D',200,2)`. The
  // load must come before the preset statement, which reads `Ladder_Var19`; each family's start
  // text declares that variable at the top of the function.
  return os::Format("%sLadder_Var19=GetBytes('%c',%d,2);\n", text.indent, letter,
                    2 * timer.preset) +
         fblocks::FillHoles(text.preset, {{"PRESET_VALUE", "Ladder_Var19"}});
}

// What the shared EEPROM body needs from a family. The definitions must supply `SCL_1`, `SCL_0`,
// `SDA_1`, `SDA_0`, `SDA_IN`, `SDA_OP` and `SDA_ACK`, since the body touches the port through
// these names alone.
struct EepromPins {
  ProcessorFamily family;
  const char* definitions;
  // Passes of the empty loop in `EEPDelay` for each `ClkDel`. The loop decrements before it tests,
  // so 1 returns after a single test and 30 after thirty.
  int delay;
  // How often `EEPROM_busy` retries while the device does not acknowledge. The counter is also the
  // length of each wait, so the waits shrink: 140 waits 139, then 138, down to 0. Running out is
  // not reported there; the transfer that follows finds out from its own address byte.
  int busyTimeout;
};

constexpr EepromPins kEepromPins[] = {
    // The data line is read on the port's pin level register, which shows what the EEPROM drives.
    {ProcessorFamily::Lh7a400, R"(#define GPIO_BASE 0x80000E00
#define GPIO_PAD				(GPIO_BASE + 0x00)
#define GPIO_PADD				(GPIO_BASE + 0x10)
#define GPIO_PAPD				(GPIO_BASE + 0x68)
#define RTC_RST_PIN				0x04
#define SCL_PIN					0x08
#define SDA_PIN					0x10
#define RTC_RST_PIN_DIRECTION	(*(volatile unsigned int*)GPIO_PADD |= RTC_RST_PIN)
#define RTC_RST_ON				(*(volatile unsigned int*)GPIO_PAD |= RTC_RST_PIN)
#define RTC_RST_OFF				(*(volatile unsigned int*)GPIO_PAD &= ~RTC_RST_PIN)
#define SCL_DIRECTION			(*(volatile unsigned int*)GPIO_PADD |= SCL_PIN)
#define SCL_ON					(*(volatile unsigned int*)GPIO_PAD |= SCL_PIN)
#define SCL_OFF					(*(volatile unsigned int*)GPIO_PAD &= ~SCL_PIN)
#define SDA_DIRECTION_OUT		(*(volatile unsigned int*)GPIO_PADD |= SDA_PIN)
#define SDA_DIRECTION_IN		(*(volatile unsigned int*)GPIO_PADD &= ~SDA_PIN)
#define SDA_ON					(*(volatile unsigned int*)GPIO_PAD |= SDA_PIN)
#define SDA_OFF					(*(volatile unsigned int*)GPIO_PAD &= ~SDA_PIN)
#define RTC_PINS_AS_OP			{ RTC_RST_PIN_DIRECTION; SCL_DIRECTION; SDA_DIRECTION_OUT; }
#define EEP_PINS_AS_OP			{ SCL_DIRECTION; SDA_DIRECTION_OUT; }
#define SCL_1					SCL_ON
#define SCL_0					SCL_OFF
#define SDA_0					SDA_OFF
#define SDA_1					SDA_ON
#define SDA_IN					SDA_DIRECTION_IN
#define SDA_OP					SDA_DIRECTION_OUT
#define SDA_ACK				(*(volatile unsigned int*)GPIO_PAPD & 0x10)
)",
     30, 140},
    {ProcessorFamily::Sharp, R"(volatile unsigned char *Gpiofdir = (unsigned char *)0xfffdd008 ;
volatile unsigned char *Gpiofdata = (unsigned char *)0xfffdd000 ;
#define SCL_1			(*Gpiofdata |= 0x80)
#define SCL_0			(*Gpiofdata &= ~0x80)
#define SDA_1			(*Gpiofdata |= 0x40)
#define SDA_0			(*Gpiofdata &= ~0x40)
#define SDA_IN			(*Gpiofdir &= ~0x40)
#define SDA_OP			(*Gpiofdir |= 0x40)
#define SDA_ACK			(*Gpiofdata & (0x40))
)",
     1, 120},
    {ProcessorFamily::Oki, R"(volatile unsigned int *Porte = (unsigned int *)0xb7a01080 ;
volatile unsigned int *Porte_Mode = (volatile unsigned int*)0xb7a01088;
volatile unsigned int *Porte_Input = (volatile unsigned int*)0xb7a01084;
#define SCL_1			(*Porte |= 0x10)
#define SCL_0			(*Porte &= ~0x10)
#define SDA_1			(*Porte |= 0x08)
#define SDA_0			(*Porte &= ~0x08)
#define SDA_IN			(*Porte_Mode &= ~0x08)
#define SDA_OP			(*Porte_Mode |= 0x08)
#define SDA_ACK			*Porte_Input & (0x08)
)",
     4, 100},
};

// Every local that only counts or samples is volatile, on every family, so that the compiler keeps
// the delays and the repeat after a transfer that `SLV_REN` reports as interrupted.
constexpr const char* kEepromRoutines = R"(#define EEPROM 				0xA0
#define NO_ACK				0
#define ACK		    		1
#define EEP_DELAY   		{{DELAY}}
#define EEP_BUSY_TIME_OUT	{{BUSY_TIME_OUT}}
extern volatile unsigned char SLV_REN;
unsigned char EEPROM_acknowledge_polling(void);
unsigned char EEPROM_sequential_read(unsigned char *block, unsigned char HiAddr,unsigned char LoAddr, unsigned char size);
unsigned char eeprom_page_WriteBy(unsigned char *block, unsigned char HiAddr,unsigned char LoAddr,unsigned char size);
void StartEEP(void);
void StopEEP(void);
unsigned char ReadBy(unsigned char acknowledgment);
unsigned char WriteBy(unsigned char dat);
void ClkDel(void);
void EEPROM_busy(void);
void EEPDelay(volatile long t);
unsigned char clock(unsigned char acknowledgment);

void StartEEP(void)
{
	SDA_1;
	SCL_1;
	SDA_0;
	ClkDel();
	SCL_0;
}

void StopEEP(void)
{
	SDA_0;
	SCL_1;
	ClkDel();
	SDA_1;
}

unsigned char clock(unsigned char acknowledgment)
{
	volatile unsigned char level;         /* state of SDA line        */
	if(acknowledgment)
	{
		SDA_IN;
		SCL_0;
		ClkDel();
		ClkDel();
		level = (SDA_ACK) ? 1 : 0;
		SCL_1;
		ClkDel();
		SCL_0;
		SDA_OP;
	}
	else
	{
		SCL_1;
		ClkDel();
		ClkDel();
		level = (SDA_ACK) ? 1 : 0;
		SCL_0;
		ClkDel();
	}
	return level;
}

unsigned char WriteBy(unsigned char dat)
{
	volatile unsigned char mask;
	for(mask = 0x80; mask != 0; mask >>= 1)
	{
		if(dat & mask)
			SDA_1;
		else
			SDA_0;
		clock(NO_ACK);
	}
	SDA_IN;                /* releasing of the line      */
	return clock(ACK);
}

unsigned char ReadBy(unsigned char acknowledgment)
{
	volatile unsigned char mask;
	volatile unsigned char byte = 0;
	SDA_IN;
	for(mask = 0x80; mask != 0; mask >>= 1)
		if(clock(NO_ACK))
			byte |= mask;
	SDA_OP;
	if(acknowledgment)
	{
		SDA_0;
		clock(NO_ACK);
		SDA_1;
	}
	else
	{
		SDA_1;
		clock(NO_ACK);
	}
	return byte;
}

void ClkDel(void)
{
	EEPDelay(EEP_DELAY);
}

void EEPROM_busy(void)
{
	volatile unsigned int busy_timeout1 = EEP_BUSY_TIME_OUT;
	while(EEPROM_acknowledge_polling() && busy_timeout1 != 0)
	{
		busy_timeout1--;
		EEPDelay(busy_timeout1);
	}
}

unsigned char EEPROM_acknowledge_polling(void)
{
	volatile unsigned char status;
	StartEEP();
	status = WriteBy(EEPROM);
	StopEEP();
	return status;
}

unsigned char EEPROM_sequential_read(unsigned char *block, unsigned char HiAddr,unsigned char LoAddr, unsigned char size)
{
	volatile unsigned char status;
	unsigned char *first = block;
	unsigned char count = size;
ReadLoop:
	EEPROM_busy();
	block = first;
	size = count;
	SLV_REN = 0;
	status = 0;                      /* failure by default */
	StartEEP();
	if(!WriteBy(EEPROM))
		if(!WriteBy(HiAddr))
			if(!WriteBy(LoAddr))
			{
				StartEEP();
				if(!WriteBy((EEPROM | 0x01)))   /* read operation     */
					while(size != 0)
					{
						size--;
						*block++ = ReadBy(size != 0 ? ACK : NO_ACK);
						status++;
					}
			}
	StopEEP();
	if(SLV_REN == 1)
		goto ReadLoop;
	return status;
}

unsigned char eeprom_page_WriteBy(unsigned char *block, unsigned char HiAddr,unsigned char LoAddr,unsigned char size)
{
	volatile unsigned char status;
	unsigned char *first = block;
	unsigned char count = size;
WriteLoop:
	EEPROM_busy();
	block = first;
	size = count;
	SLV_REN = 0;
	status = 0;                 /* failure until the device and the address answer */
	StartEEP();
	if(!WriteBy(EEPROM))
		if(!WriteBy(HiAddr))
			if(!WriteBy(LoAddr))
			{
				status = 1;
				while(size != 0)
				{
					size--;
					if(WriteBy(*block++))  /* lack of acknowlegdment? */
					{
						status = 0;
						break;
					}
				}
			}
	StopEEP();
	if(SLV_REN == 1)
		goto WriteLoop;
	return status;
}

void EEPDelay(volatile long t)             // local delay
{
	while (--t > 0);
}
)";

}  // namespace

std::string TimerStartRoutine(ProcessorFamily family, const HighSpeedTimerSettings& timer,
                              WriteKind kind) {
  // The register text leads the result on both paths below.
  const TimerText& text = TextOf(family);
  // The Sharp timer counts as enabled at any value but 0, the others only at 1.
  const bool enabled = family == ProcessorFamily::Sharp ? timer.enabled != 0 : timer.enabled == 1;
  // The conversion to `std::string` is needed because two `const char*` operands cannot be added.
  if (!enabled || kind == WriteKind::Simulation) return text.registers + std::string(kEmptyStart);
  // CLEAR stands in both branches of the start text, so the bit goes off when the timer starts as
  // well as when it is stopped.
  return text.registers +
         fblocks::FillHoles(text.start, {{"CLEAR", OutputStatement(timer, text.indent, false)},
                                         {"PRESET", PresetStatements(text, timer)}});
}

std::string TimerExpiryRoutine(ProcessorFamily family, const HighSpeedTimerSettings& timer) {
  const TimerText& text = TextOf(family);
  // Sharp has no text of its own. The first row's can serve it because that text touches no timer
  // register, only `FastTimer`, the bit and the block.
  const char* expiry = text.expiry ? text.expiry : kTimerTexts[0].expiry;
  if (timer.enabled != 1) return kEmptyExpiry;
  // The expiry text resets `FastTimer` before it runs the block, so a block that sets it again
  // keeps its value. The BLOCK hole has no quotes around it; `CStringLiteral` has to supply them.
  // The indents match the depth at which SET stands in each text.
  return fblocks::FillHoles(
      expiry, {{"SET", OutputStatement(
                           timer, family == ProcessorFamily::Lh7a400 ? "\t\t\t" : "\t\t", true)},
               {"BLOCK", fblocks::CStringLiteral(timer.block)}});
}

// In the generated code `WriteBy` returns the level of the data line, so 0 means acknowledged. A
// read returns the number of bytes it got and a page write returns 1, with 0 for failure in both.
// Sizes are `unsigned char`, which limits a call to 255 bytes.
std::string EepromRoutines(ProcessorFamily family) {
  for (const EepromPins& pins : kEepromPins) {
    if (pins.family != family) continue;
    // The definitions go first because they declare the port pointers and macros that the body
    // uses.
    return pins.definitions +
           fblocks::FillHoles(kEepromRoutines,
                              {{"DELAY", std::to_string(pins.delay)},
                               {"BUSY_TIME_OUT", std::to_string(pins.busyTimeout)}});
  }
  // A family without pins gets no routines at all, unlike the timer texts, which fall back to the
  // first row.
  return "";
}

}  // namespace orvek::build

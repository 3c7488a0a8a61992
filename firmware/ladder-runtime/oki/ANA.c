/* The analog board of the I/O units, in their ladder image: the on-chip converter read a channel
   at a time, the analog ports that switch the channels' modes, the settling delay, the watchdog,
   and the variables that the generated analog source shares with them. */

#define ADC_CONTROL (*(volatile unsigned int*)0xB6001004ul)
#define ADC_MODE (*(volatile unsigned int*)0xB6001008ul)
#define ADC_RESULT(n) (*(volatile unsigned int*)(0xB6001014ul + 4ul * (n)))
#define ADC_BUSY 0x10
#define ANALOG_ENABLE (*(volatile unsigned int*)0xB7A01028ul)
#define WATCHDOG (*(volatile unsigned int*)0xB7E00000ul)
#define REGISTER(address) (*(volatile unsigned int*)(unsigned long)(address))

extern volatile int ANA_DLY_FLAG;
extern void GET_CAL_COUNT(void);

unsigned char TIME_FOR_CJC;
unsigned char ADCChData[8];
unsigned char AnaModel;
short cjcount;
/* The 05 family's analog source defines the calibration word's address itself. */
#ifndef ANALOG_SOURCE_HOLDS_EEPROM_ADDRESS
unsigned int AnaEEPAddr;
#endif
unsigned char OUTPUT_CHNL_NO;
unsigned short adc;
unsigned char DAC_CONFIG;
unsigned char INPUT_CHNL_NO;
/* Six analog ports: each the address of its port register, the mask ORed in to switch it on and
   the mask ANDed in to switch it off. */
unsigned int AnaArry[18];
unsigned short dac_val;
static unsigned char toggle;

unsigned int *AnaPtrA = AnaArry, *AnaPtr = AnaArry;
unsigned int* AnalogTable = (unsigned int*)0xC8006500ul;

/* Two calls in a row write 0xC3 and 0x3C, which retrigger the watchdog. */
void ToggleWdi(void) {
  if (toggle == 0) {
    WATCHDOG = 0xC3;
    toggle = 0xFF;
  } else if (toggle == 0xFF) {
    WATCHDOG = 0x3C;
    toggle = 0;
  }
}

/* Converts channel INPUT_CHNL_NO (0 to 3) into its two bytes of ADCChData. */
void ADC_Handler(void) {
  const unsigned char n = INPUT_CHNL_NO;
  unsigned int result;
  if (n > 3) return;
  ADC_CONTROL = 0x10 + n;
  while (ADC_CONTROL & ADC_BUSY) {
  }
  result = ADC_RESULT(n);
  ADCChData[2 * n] = (unsigned char)result;
  ADCChData[2 * n + 1] = (unsigned char)(result >> 8);
}

void ADC_INT(void) {
  ADC_Handler();
  if (INPUT_CHNL_NO <= 3)
    adc = (unsigned short)(ADCChData[2 * INPUT_CHNL_NO] | ADCChData[2 * INPUT_CHNL_NO + 1] << 8);
}

void Initanalog(void) {
  int word;
  ADC_MODE = 3;
  GET_CAL_COUNT();
  ToggleWdi();
  ToggleWdi();
  for (word = 0; word < 18; word++) AnaArry[word] = AnalogTable[word];
  ANALOG_ENABLE |= 0x04;
}

/* Port n from 1: on ORs in its mask, off ANDs in its other one. */
void WriteAnaPort(unsigned char n, unsigned char on) {
  unsigned int* port = AnaPtr + 3 * (n - 1);
  if (on)
    REGISTER(port[0]) |= port[1];
  else
    REGISTER(port[0]) &= port[2];
}

/* 1 when any bit of port n's on mask is set in its register. */
unsigned char ReadAnaPort(unsigned char n) {
  const unsigned int* port = AnaPtr + 3 * (n - 1);
  return (REGISTER(port[0]) & port[1]) != 0;
}

/* Waits until the tick has counted two more: between one and two tick periods. */
void FF_DLAY(void) {
  int start = ANA_DLY_FLAG;
  if (start == -1) {
    start = 0;
    ANA_DLY_FLAG = 0;
  }
  for (;;) {
    const int now = ANA_DLY_FLAG == -1 ? 0 : ANA_DLY_FLAG;
    if ((unsigned int)(now - start) > 1) return;
  }
}

/* The units' external converter and analog outputs: not driven by this image, so that adc and
   the outputs stay as they are. */
void ADC_WORD(void) {}
void DAC_LATCH(void) {}
void NOP_DLAY(void) {}

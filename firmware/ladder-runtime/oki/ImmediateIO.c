/* Immediate inputs and outputs of the I/O units: ladder code reads one input into the input coils,
   or drives one output from the output coils, at once rather than at the end of the scan. Each
   reaches the pin as the unit's own I/O does: an input by its entry of the input table in flash
   (active low), outputs 0 to 7 through the external latch, the others by their entries of the
   output table. A unit's build gives how many inputs and outputs it has; a command for a pin
   beyond them, or with its table not programmed, does nothing. */

#ifndef IMMEDIATE_INPUTS
#define IMMEDIATE_INPUTS 16
#endif
#ifndef IMMEDIATE_OUTPUTS
#define IMMEDIATE_OUTPUTS 12
#endif

#define TABLE_ABSENT 0xFFFFFFFFu
#define LATCHED_OUTPUTS 8
#ifndef IMMEDIATE_LATCH
#define IMMEDIATE_LATCH 0xFC000000ul
#endif
#define OUTPUT_LATCH (*(volatile unsigned char*)IMMEDIATE_LATCH)
#define REGISTER(address) (*(volatile unsigned int*)(unsigned long)(address))

extern unsigned char InputCoil[14], OutputCoil[14];

/* The input table: per input, the port register's address and the input's mask. */
unsigned int *IPPtrA = (unsigned int*)0x6000, *IPPtr = (unsigned int*)0x6000;
/* The output table: per output, the port register's address, the mask that is ORed in to switch
   the output off and the mask that is ANDed in to switch it on. */
unsigned int *OPPtrA = (unsigned int*)0x6080, *OPPtr = (unsigned int*)0x6080;

void ImmediateInputs(unsigned char ByteIndex, unsigned char BitIndex) {
  const unsigned int n = ByteIndex * 8u + BitIndex;
  if (n >= IMMEDIATE_INPUTS || IPPtr[0] == TABLE_ABSENT) return;
  if (REGISTER(IPPtr[2 * n]) & IPPtr[2 * n + 1])
    InputCoil[ByteIndex] &= (unsigned char)~(1u << BitIndex);
  else
    InputCoil[ByteIndex] |= (unsigned char)(1u << BitIndex);
}

void ImmediateOutputs(unsigned char ByteIndex, unsigned char BitIndex) {
  const unsigned int n = ByteIndex * 8u + BitIndex;
  if (n >= IMMEDIATE_OUTPUTS) return;
  /* The latch takes its eight outputs at once, inverted, whether or not the table is there. */
  if (n < LATCHED_OUTPUTS) {
    OUTPUT_LATCH = (unsigned char)~OutputCoil[0];
    return;
  }
  if (OPPtr[0] == TABLE_ABSENT) return;
  if (OutputCoil[ByteIndex] & (1u << BitIndex))
    REGISTER(OPPtr[3 * n]) &= OPPtr[3 * n + 2];
  else
    REGISTER(OPPtr[3 * n]) |= OPPtr[3 * n + 1];
}

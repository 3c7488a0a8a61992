/* Immediate inputs and outputs of the I/O units: ladder code reads one input into the input coils,
   or drives one output from the output coils, at once rather than at the end of the scan. Each
   reaches the pin as the unit's own I/O does: an input by its entry of the input table in flash
   (active low); an output through the unit's latch or by its entry of the output table. A unit's
   build gives how many inputs and outputs it has and how its outputs are wired:

     IMMEDIATE_LATCH            the latch of outputs 0 to 7 (the h140 and h50 at 0xFC000000, the
                                h10 at 0xF4000000); without it every output has its table entry
                                (the h05)
     IMMEDIATE_LATCH_MIRRORED   outputs 6 and 7 also drive output table entries 0 and 1 (the h10)
     IMMEDIATE_ENTRY_LATCH      every output has its entry, but outputs 2 to 9 are the latch at
                                0xFC000000 where entry 2 names it (the 230 line)
     IMMEDIATE_LINES_OF_PRODUCT the unit's product decides how many inputs and outputs it has, as
                                ImmediateIOLines, which the project's generated entry defines (the
                                h05: 8 of each, 6 where its analog channels take the last two)

   A command for a pin beyond the unit's, or with its table not programmed, does nothing. */

#ifdef IMMEDIATE_LINES_OF_PRODUCT
extern const unsigned char ImmediateIOLines;
#define IMMEDIATE_INPUTS ImmediateIOLines
#define IMMEDIATE_OUTPUTS ImmediateIOLines
#endif
#ifndef IMMEDIATE_INPUTS
#define IMMEDIATE_INPUTS 16
#endif
#ifndef IMMEDIATE_OUTPUTS
#define IMMEDIATE_OUTPUTS 12
#endif

#define TABLE_ABSENT 0xFFFFFFFFu
#define LATCHED_OUTPUTS 8
#define FIRST_MIRRORED 6
#define ENTRY_LATCH 0xFC000000u
#define FIRST_ENTRY_LATCHED 2
#define LAST_ENTRY_LATCHED 9
#define REGISTER(address) (*(volatile unsigned int*)(unsigned long)(address))

extern unsigned char InputCoil[14], OutputCoil[14];

/* The input table: per input, the port register's address and the input's mask. */
unsigned int *IPPtrA = (unsigned int*)0x6000, *IPPtr = (unsigned int*)0x6000;
/* The output table: per output, the port register's address, the mask that is ORed in to switch
   the output off and the mask that is ANDed in to switch it on. */
unsigned int *OPPtrA = (unsigned int*)0x6080, *OPPtr = (unsigned int*)0x6080;

static void DriveEntry(unsigned int entry, int on) {
  if (on)
    REGISTER(OPPtr[3 * entry]) &= OPPtr[3 * entry + 2];
  else
    REGISTER(OPPtr[3 * entry]) |= OPPtr[3 * entry + 1];
}

void ImmediateInputs(unsigned char ByteIndex, unsigned char BitIndex) {
  const unsigned int n = ByteIndex * 8u + BitIndex;
  if (n >= (unsigned int)IMMEDIATE_INPUTS || IPPtr[0] == TABLE_ABSENT) return;
  if (REGISTER(IPPtr[2 * n]) & IPPtr[2 * n + 1])
    InputCoil[ByteIndex] &= (unsigned char)~(1u << BitIndex);
  else
    InputCoil[ByteIndex] |= (unsigned char)(1u << BitIndex);
}

void ImmediateOutputs(unsigned char ByteIndex, unsigned char BitIndex) {
  const unsigned int n = ByteIndex * 8u + BitIndex;
  if (n >= (unsigned int)IMMEDIATE_OUTPUTS || OPPtr[0] == TABLE_ABSENT) return;
  const int on = (OutputCoil[ByteIndex] & (1u << BitIndex)) != 0;
#ifdef IMMEDIATE_LATCH
  /* The latch takes its eight outputs at once, inverted. */
  if (n < LATCHED_OUTPUTS) {
    *(volatile unsigned char*)IMMEDIATE_LATCH = (unsigned char)~OutputCoil[0];
#ifdef IMMEDIATE_LATCH_MIRRORED
    if (n >= FIRST_MIRRORED) DriveEntry(n - FIRST_MIRRORED, on);
#endif
    return;
  }
#endif
#ifdef IMMEDIATE_ENTRY_LATCH
  /* Coils 2 to 9, inverted, all at once. */
  if (n >= FIRST_ENTRY_LATCHED && n <= LAST_ENTRY_LATCHED &&
      OPPtr[3 * FIRST_ENTRY_LATCHED] == ENTRY_LATCH) {
    *(volatile unsigned char*)(unsigned long)ENTRY_LATCH =
        (unsigned char)~((OutputCoil[1] << 6) | (OutputCoil[0] >> 2));
    return;
  }
#endif
  DriveEntry(n, on);
}

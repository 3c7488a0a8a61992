/* The linked h140 image: vectors at the start of the firmware area, the routines that run from
   internal RAM loaded behind them, then the code, the constants and the initialised data's load
   image. Internal RAM keeps its first 0x600 bytes for the boot loader's hand-over, then holds
   the RAM routines, the shared ladder block at 0x50001000, the zeroed and the initialised data,
   and the stacks below its top. */
ENTRY(Reset_Handler)

MEMORY
{
  flash (rx) : ORIGIN = 0x8000, LENGTH = 0x3B000
  ramcode (rwx) : ORIGIN = 0x50000600, LENGTH = 0xA00
  ram (rw) : ORIGIN = 0x50001000, LENGTH = 0x7000
}

SECTIONS
{
  .vectors : { KEEP(*(.vectors)) . = ALIGN(16); } > flash
  .iwram : {
    _deststart = .;
    KEEP(*(.iwram.entries))
    *(.iwram .iwram.*)
    . = ALIGN(4);
    _destend = .;
  } > ramcode AT > flash
  _source = LOADADDR(.iwram);
  .text : { *(.text .text.*) . = ALIGN(4); } > flash
  .rodata : { *(.rodata .rodata.*) . = ALIGN(4); } > flash
  .bss (NOLOAD) : {
    _bstart = .;
    KEEP(*shared_block.cpp.o(.bss .bss.*))
    *(.bss .bss.*) *(COMMON)
    . = ALIGN(4);
  } > ram
  .data : {
    _data = .;
    *(.data .data.*)
    . = ALIGN(4);
    _edata = .;
  } > ram AT > flash
  _etext = LOADADDR(.data);
  /* What the user stack may grow into: the room between the data and the other modes' stacks. */
  _stack_limit = _edata;
  ASSERT(_bstart == 0x50001000, "the shared ladder block must start the zeroed data")
  /* Nothing runs constructors before main: a global that needs one must not link. */
  .init_array : { *(.init_array*) } > flash
  ASSERT(SIZEOF(.init_array) == 0, "a global needs a constructor; make it constinit")
  /DISCARD/ : { *(.ARM.exidx*) *(.ARM.extab*) *(.fini_array*) }
}

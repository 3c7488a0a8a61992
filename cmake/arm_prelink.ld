/* Pre-links objects into one, as the firmware build's linker scripts take them: every function's
   and datum's own section folded into its kind's. Each kind ends on a word, since the scripts lay
   them one after the other and copy the data word by word. Exception vectors lead the code. */
SECTIONS
{
  .text : { KEEP(*(.vectors)) *(.text .text.*) . = ALIGN(4); }
  .rodata : { *(.rodata .rodata.*) . = ALIGN(4); }
  .data : { *(.data .data.*) . = ALIGN(4); }
  .bss : { *(.bss .bss.*) *(COMMON) . = ALIGN(4); }
  .iwram : { *(.iwram .iwram.*) . = ALIGN(4); }
  /DISCARD/ : { *(.ARM.exidx*) *(.ARM.extab*) }
}

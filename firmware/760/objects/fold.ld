/* Pre-links the objects of one build into one object whose sections the build's linker script
   names: every function's and datum's own section folded into its kind's. Each ends on a word,
   since the script lays them one after the other and copies the data word by word. */
SECTIONS
{
  .text : { *(.text .text.*) . = ALIGN(4); }
  .rodata : { *(.rodata .rodata.*) . = ALIGN(4); }
  .data : { *(.data .data.*) . = ALIGN(4); }
  .bss : { *(.bss .bss.*) *(COMMON) . = ALIGN(4); }
  .iwram : { *(.iwram .iwram.*) . = ALIGN(4); }
  /DISCARD/ : { *(.ARM.exidx*) *(.ARM.extab*) }
}

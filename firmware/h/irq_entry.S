@ The interrupt entry, in internal RAM so that it never reads the flash while it is programmed:
@ it goes on to the dispatcher of start.S.

        .syntax unified
        .arm

        .section .iwram.entries, "ax"
        .balign 32
        .global IRQ_Handler
IRQ_Handler:
        ldr     pc, =IRQ_ASM
        .ltorg

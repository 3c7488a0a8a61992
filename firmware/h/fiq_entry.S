@ The fast interrupt's entry, in internal RAM so that it never reads the flash while it is
@ programmed. The power-fail entry first reads the power-good input with its own registers: a dip
@ that has passed by then returns to what it interrupted. A failing supply never comes back, so the
@ handler takes the user stack, which is larger than the fast interrupt's own (start.S sets both).

        .syntax unified
        .arm

        .equ USER_STACK, 0x50007FFC - 0x430
        .equ POWER_INPUT, 0xB7A01084
        .equ POWER_GOOD, 0x200

        .section .iwram.entries, "ax"
        .global FIQ_Handler
FIQ_Handler:
        ldr     r8, =POWER_INPUT
        ldr     r8, [r8]
        tst     r8, #POWER_GOOD
        subsne  pc, lr, #4
        ldr     sp, =USER_STACK
        ldr     pc, =Firm_FIQ_Handler
        .ltorg

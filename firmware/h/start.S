@ The first bytes of the linked h140 image, which the boot loader enters at its start: the
@ exception vectors and their address table, whose last two words name the interrupt entries in
@ internal RAM (fiq_entry.S, irq_entry.S), and the reset entry that sets up each mode's stack, prepares memory and runs main
@ in user mode with both interrupts enabled. Interrupt sources are switched only at the interrupt
@ controller from then on.

        .syntax unified
        .arm

        .equ MODE_USR, 0x10
        .equ MODE_FIQ, 0x11
        .equ MODE_IRQ, 0x12
        .equ MODE_SVC, 0x13
        .equ MODE_ABT, 0x17
        .equ MODE_UND, 0x1B
        .equ NO_INTERRUPTS, 0xC0
        .equ STACK_TOP, 0x50007FFC
        .equ IRQ_STACK, STACK_TOP - 0x20
        .equ EXCEPTION_STACK, STACK_TOP - 0x420
        .equ USER_STACK, STACK_TOP - 0x430

        .section .vectors, "ax"
        .global Reset_Handler
        ldr     pc, ResetAddress
        ldr     pc, UndefinedAddress
        ldr     pc, SoftwareInterruptAddress
        ldr     pc, PrefetchAbortAddress
        ldr     pc, DataAbortAddress
ResetAddress:             .word Reset_Handler
UndefinedAddress:         .word ExceptionStop
SoftwareInterruptAddress: .word ExceptionStop
PrefetchAbortAddress:     .word ExceptionStop
DataAbortAddress:         .word ExceptionStop
IrqEntryAddress:          .word IRQ_Handler
FiqEntryAddress:          .word FIQ_Handler

Reset_Handler:
        ldr     r0, =STACK_TOP
        msr     cpsr_c, #(MODE_FIQ | NO_INTERRUPTS)
        mov     sp, r0
        ldr     r0, =IRQ_STACK
        msr     cpsr_c, #(MODE_IRQ | NO_INTERRUPTS)
        mov     sp, r0
        ldr     r0, =EXCEPTION_STACK
        msr     cpsr_c, #(MODE_ABT | NO_INTERRUPTS)
        mov     sp, r0
        msr     cpsr_c, #(MODE_UND | NO_INTERRUPTS)
        mov     sp, r0
        msr     cpsr_c, #(MODE_SVC | NO_INTERRUPTS)
        mov     sp, r0
        ldr     r0, =USER_STACK
        msr     cpsr_c, #MODE_USR
        mov     sp, r0

        @ The zeroed data, the shared ladder block first; the initialised data from their load
        @ image behind the code; the routines that must run from internal RAM.
        ldr     r1, =_bstart
        ldr     r2, =_data
        mov     r3, #0
1:      cmp     r1, r2
        strbcc  r3, [r1], #1
        bcc     1b
        ldr     r0, =_etext
        ldr     r1, =_data
        ldr     r2, =_edata
        bl      CopyBytes
        ldr     r0, =_source
        ldr     r1, =_deststart
        ldr     r2, =_destend
        bl      CopyBytes
        bl      main
ExceptionStop:
        b       ExceptionStop

@ Copies the bytes from r0 to [r1, r2).
CopyBytes:
        cmp     r1, r2
        ldrbcc  r3, [r0], #1
        strbcc  r3, [r1], #1
        bcc     CopyBytes
        bx      lr
        .ltorg

@ The dispatcher: takes the pending source, which serves its level and drops the IRQ line. Timer
@ 3, and port 1 while its PLC reads its own frames, are served here with interrupts disabled; any
@ other source in system mode with interrupts enabled, on the stack of the code it interrupted, so
@ that a source of a higher level may interrupt it.
        .section .text.IRQ_ASM, "ax"
        .equ PENDING_SOURCE, 0x78000014
        .equ MODE_SYS, 0x1F
        .equ SERVED, -1
        .global IRQ_ASM
IRQ_ASM:
        sub     lr, lr, #4
        stmfd   sp!, {r0-r3, r12, lr}
        mrs     r0, spsr
        stmfd   sp!, {r0, r1}
        ldr     r0, =PENDING_SOURCE
        ldr     r0, [r0]
        bl      IrqServeHeld
        cmn     r0, #-SERVED
        beq     1f
        msr     cpsr_c, #MODE_SYS
        stmfd   sp!, {r1, lr}
        bl      IrqDispatch
        ldmfd   sp!, {r1, lr}
        msr     cpsr_c, #(MODE_IRQ | NO_INTERRUPTS)
1:      ldmfd   sp!, {r0, r1}
        msr     spsr_cxsf, r0
        ldmfd   sp!, {r0-r3, r12, pc}^
        .ltorg

@ The firmware's first bytes: the vectors that the boot loader forwards to, the reset entry that
@ prepares memory and runs main, the interrupt entry, and the few routines that need the
@ coprocessor or a mode change.

        .syntax unified
        .arm
        .section .text, "ax"

        .equ MODE_IRQ, 0x12
        .equ MODE_SVC, 0x13
        .equ MODE_ABT, 0x17
        .equ MODE_UND, 0x1B
        .equ MODE_SYS, 0x1F
        .equ NO_INTERRUPTS, 0xC0
        @ The stacks take the 4 KB of internal RAM below the hand-over cells.
        .equ STACK_TOP, 0x60007000
        .equ IRQ_STACK_SIZE, 0x400
        .equ EXCEPTION_STACK_SIZE, 0x100
        @ Reading it gives the first step of the most urgent source that asks.
        .equ VIC_VECTOR, 0xFFFFF030

@ The processor's vectors, which the boot loader forwards here one for one.
        .global FirmwareVectors
FirmwareVectors:
        ldr     pc, ResetAddress
        ldr     pc, UndefinedAddress
        ldr     pc, SoftwareInterruptAddress
        ldr     pc, PrefetchAbortAddress
        ldr     pc, DataAbortAddress
        b       ExceptionStop
        ldr     pc, IrqAddress
        ldr     pc, FiqAddress
ResetAddress:             .word Reset_Handler
UndefinedAddress:         .word Undefined_Handler
SoftwareInterruptAddress: .word SWI_Handler
PrefetchAbortAddress:     .word Prefetch_Handler
DataAbortAddress:         .word Abort_Handler
IrqAddress:               .word IRQ_Handler_ASM
FiqAddress:               .word FIQ_Handler

        .global Reset_Handler
Reset_Handler:
        ldr     r0, =STACK_TOP
        msr     cpsr_c, #(MODE_IRQ | NO_INTERRUPTS)
        mov     sp, r0
        sub     r0, r0, #IRQ_STACK_SIZE
        msr     cpsr_c, #(MODE_ABT | NO_INTERRUPTS)
        mov     sp, r0
        msr     cpsr_c, #(MODE_UND | NO_INTERRUPTS)
        mov     sp, r0
        msr     cpsr_c, #(MODE_SVC | NO_INTERRUPTS)
        mov     sp, r0
        sub     r0, r0, #EXCEPTION_STACK_SIZE
        @ main stays privileged: it programs the memory management.
        msr     cpsr_c, #(MODE_SYS | NO_INTERRUPTS)
        mov     sp, r0

        @ Initialised data follow the code in flash, from `end`; the internal-RAM code from
        @ `_source`.
        ldr     r0, =end
        ldr     r1, =_data
        ldr     r2, =_edata
        bl      CopyBytes
        ldr     r0, =_source
        ldr     r1, =_deststart
        ldr     r2, =_destend
        bl      CopyBytes
        ldr     r1, =_bstart
        ldr     r2, =_bend
        mov     r3, #0
1:      cmp     r1, r2
        strbcc  r3, [r1], #1
        bcc     1b

        msr     cpsr_c, #MODE_SYS
        bl      main
        .global Undefined_Handler, SWI_Handler, Prefetch_Handler, Abort_Handler, FIQ_Handler
Undefined_Handler:
SWI_Handler:
Prefetch_Handler:
Abort_Handler:
FIQ_Handler:
ExceptionStop:
        b       ExceptionStop

@ Copies the bytes from r0 to [r1, r2).
CopyBytes:
        cmp     r1, r2
        ldrbcc  r3, [r0], #1
        strbcc  r3, [r1], #1
        bcc     CopyBytes
        bx      lr

@ Serves the source that the interrupt controller names. Its first step runs here with
@ interrupts off, acknowledges its device and ends the interrupt where it has more to do; what
@ it returns, when not 0, runs in system mode with interrupts on, so that others nest.
        .global IRQ_Handler_ASM
IRQ_Handler_ASM:
        sub     lr, lr, #4
        stmfd   sp!, {r0-r3, r12, lr}
        mrs     r0, spsr
        stmfd   sp!, {r0, r1}
        ldr     r0, =VIC_VECTOR
        ldr     r0, [r0]
        mov     lr, pc
        bx      r0
        cmp     r0, #0
        beq     2f
        msr     cpsr_c, #MODE_SYS
        stmfd   sp!, {r1, lr}
        mov     lr, pc
        bx      r0
        ldmfd   sp!, {r1, lr}
        msr     cpsr_c, #(MODE_IRQ | NO_INTERRUPTS)
2:      ldmfd   sp!, {r0, r1}
        msr     spsr_cxsf, r0
        ldmfd   sp!, {r0-r3, r12, pc}^

@ Loads the translation table at r0 and switches the memory management on.
        .global MMUSet
MMUSet:
        mcr     p15, 0, r0, c2, c0, 0
        mov     r0, #3
        mcr     p15, 0, r0, c3, c0, 0
        mrc     p15, 0, r0, c1, c0, 0
        orr     r0, r0, #1
        mcr     p15, 0, r0, c1, c0, 0
        nop
        nop
        bx      lr

@ Switches the memory management, the cache and the write buffer off, and forgets what they held.
        .global MmuAndCachesOff
MmuAndCachesOff:
        mov     r0, #0
        mcr     p15, 0, r0, c1, c0, 0
        mcr     p15, 0, r0, c7, c7, 0
        mcr     p15, 0, r0, c8, c7, 0
        nop
        nop
        nop
        nop
        bx      lr

@ Enters the boot loader at address 0 with the processor's interrupts masked.
        .global JumpToBootLoader
JumpToBootLoader:
        msr     cpsr_c, #(MODE_SYS | NO_INTERRUPTS)
        mov     r0, #0
        bx      r0

        .ltorg

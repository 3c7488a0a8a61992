@ An IRQ that lets a second IRQ and an FIQ nest into it, and a software interrupt, run from system
@ mode. Each mode first fills its banked registers with its own marks; the handlers save and restore
@ what they use, so every mark must survive.

        .equ lines, 0x80000000          @ bit 0 raises the IRQ line, bit 1 the FIQ line
        .equ raise_irq, 0x80000004      @ any write raises the IRQ line
        .equ counts, 0x8000             @ IRQs taken, FIQs taken, deepest IRQ nesting, SWIs taken
        .equ depth, 0x8010

        .text
vectors:
        b       reset
        .word   0xE7F000F0              @ undefined
        b       swi_handler
        .word   0xE7F000F0              @ prefetch abort
        .word   0xE7F000F0              @ data abort
        .word   0xE7F000F0
        b       irq_handler
fiq_handler:
        ldr     r8, =lines
        mov     r9, #0
        str     r9, [r8]                @ lowers both lines
        ldr     r8, =counts
        ldr     r9, [r8, #4]
        add     r9, r9, #1
        str     r9, [r8, #4]
        ldr     r8, =0xF1F00008         @ the FIQ bank's own registers may be changed
        mov     r9, #0x99
        subs    pc, lr, #4

reset:
        msr     cpsr_c, #0xD1           @ FIQ
        ldr     sp, =0x7000
        ldr     r10, =0xF1F0000A
        ldr     r11, =0xF1F0000B
        ldr     r12, =0xF1F0000C
        ldr     lr, =0xF1F0000E
        msr     cpsr_c, #0xD2           @ IRQ
        ldr     sp, =0x7400
        ldr     lr, =0x1A1A000E
        msr     cpsr_c, #0xD3           @ supervisor
        ldr     sp, =0x7800
        ldr     lr, =0x5C5C000E
        msr     cpsr_c, #0xDF           @ system, both interrupts still masked
        ldr     sp, =0x7C00
        mov     r0, #0x10
        add     r1, r0, #1
        add     r2, r0, #2
        add     r3, r0, #3
        add     r4, r0, #4
        add     r5, r0, #5
        add     r6, r0, #6
        add     r7, r0, #7
        add     r8, r0, #8
        add     r9, r0, #9
        add     r10, r0, #10
        add     r11, r0, #11
        add     r12, r0, #12
        ldr     lr, =0x5F5F000E
        msr     cpsr_f, #0xA0000000     @ N and C, to be kept over every interrupt
        msr     cpsr_c, #0x1F           @ unmasks both
        swi     0x42
        ldr     lr, =raise_irq
        str     lr, [lr]                @ the IRQ comes before the next instruction
        ldr     lr, =0x5F5F000E
        .word   0xE7F000F0              @ done

swi_handler:
        stmfd   sp!, {r0, r1}
        ldr     r0, =counts
        ldr     r1, [r0, #12]
        add     r1, r1, #1
        str     r1, [r0, #12]
        ldmfd   sp!, {r0, r1}
        movs    pc, lr

irq_handler:
        sub     lr, lr, #4
        stmfd   sp!, {r0-r3, r12, lr}
        mrs     r0, spsr
        stmfd   sp!, {r0}
        ldr     r0, =lines
        mov     r1, #0
        str     r1, [r0]                @ acknowledges
        ldr     r2, =counts
        ldr     r1, [r2]
        add     r1, r1, #1
        str     r1, [r2]
        ldr     r1, [r2, #depth - counts]
        add     r1, r1, #1
        str     r1, [r2, #depth - counts]
        ldr     r3, [r2, #8]
        cmp     r1, r3
        strgt   r1, [r2, #8]
        msr     cpsr_c, #0x1F           @ system mode, interrupts on, so that others nest
        stmfd   sp!, {r1, r2, lr}
        cmp     r1, #1
        moveq   r3, #1                  @ the outer one raises a second IRQ,
        movne   r3, #2                  @ the inner one an FIQ
        mov     r12, #0x12
        str     r3, [r0]
        mov     lr, #0                  @ changed after the nested interrupt
        ldmfd   sp!, {r1, r2, lr}
        msr     cpsr_c, #0x92           @ back to IRQ mode, masked
        ldr     r1, [r2, #depth - counts]
        sub     r1, r1, #1
        str     r1, [r2, #depth - counts]
        ldmfd   sp!, {r0}
        msr     spsr_cxsf, r0
        ldmfd   sp!, {r0-r3, r12, pc}^

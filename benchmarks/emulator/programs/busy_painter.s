@ A firmware that keeps the processor busy: it paints the 800 x 600 frame row after row without
@ ever sleeping, while the tick timer interrupts every 100 µs.

        .equ frame, 0xC1000000
        .equ timer1, 0x80000C00
        .equ interrupts, 0x80000500
        .equ ticks, 0xC0000000

        .text
vectors:
        b       start
        b       .
        b       .
        b       .
        b       .
        b       .
        b       irq
        b       .

start:
        msr     cpsr_c, #0xD2
        ldr     sp, =0xC0100000
        msr     cpsr_c, #0xD3
        ldr     sp, =0xC0200000
        ldr     r0, =timer1
        mov     r1, #50
        str     r1, [r0]
        mov     r1, #0xC8
        str     r1, [r0, #8]
        ldr     r0, =interrupts
        mov     r1, #0x100
        str     r1, [r0, #8]
        msr     cpsr_c, #0x53
paint:
        ldr     r0, =frame
        ldr     r1, =frame + 800 * 600 * 2
        ldr     r2, =ticks
        ldr     r3, [r2]
        orr     r3, r3, r3, lsl #16
fill:
        str     r3, [r0], #4
        cmp     r0, r1
        blo     fill
        b       paint

irq:
        stmfd   sp!, {r0, r1}
        ldr     r0, =timer1
        mvn     r1, #0
        str     r1, [r0, #0x0C]
        ldr     r0, =ticks
        ldr     r1, [r0]
        add     r1, r1, #1
        str     r1, [r0]
        ldmfd   sp!, {r0, r1}
        subs    pc, lr, #4

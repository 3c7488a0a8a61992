@ A firmware for the 800 x 600 board that paints its frame: the tick timer interrupts every 100
@ µs; the main loop paints one row a tick, in a colour that follows the tick count, and marks
@ the row where the screen is touched. It sleeps in the halt register between ticks. It runs
@ wherever its area starts: every branch is relative.

        .equ frame, 0xC1000000
        .equ lcd, 0x80003000
        .equ port_a_data, 0x80000E00
        .equ port_a_direction, 0x80000E10
        .equ port_f_pins, 0x80000E7C
        .equ timer1, 0x80000C00
        .equ interrupts, 0x80000500
        .equ halt, 0x80000408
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
        msr     cpsr_c, #0xD2           @ IRQ mode
        ldr     sp, =0xC0100000
        msr     cpsr_c, #0xD3           @ supervisor
        ldr     sp, =0xC0200000
        ldr     r0, =lcd
        ldr     r1, =0x50818090
        str     r1, [r0]
        ldr     r1, =0x177B0A57
        str     r1, [r0, #4]
        ldr     r1, =0x31F1801
        str     r1, [r0, #8]
        ldr     r1, =frame
        str     r1, [r0, #0x10]
        ldr     r1, =0x829
        str     r1, [r0, #0x1C]
        ldr     r0, =port_a_direction
        mov     r1, #0x40
        str     r1, [r0]                @ the backlight line is an output, low: on
        ldr     r0, =timer1
        mov     r1, #50
        str     r1, [r0]
        mov     r1, #0xC8
        str     r1, [r0, #8]
        ldr     r0, =interrupts
        mov     r1, #0x100
        str     r1, [r0, #8]
        msr     cpsr_c, #0x53           @ IRQ on
        mov     r4, #0                  @ the row
paint:
        ldr     r0, =ticks
        ldr     r5, [r0]                @ the colour
        ldr     r0, =port_f_pins
        ldr     r1, [r0]
        tst     r1, #0x10               @ pen line low while touched
        moveq   r5, #0x7C00
        ldr     r0, =frame
        mov     r1, #1600
        mla     r0, r4, r1, r0          @ the row's first pixel
        add     r1, r0, #1600
        orr     r5, r5, r5, lsl #16
fill:
        str     r5, [r0], #4
        cmp     r0, r1
        blo     fill
        add     r4, r4, #1
        cmp     r4, #600
        moveq   r4, #0
        ldr     r0, =halt
        ldr     r1, [r0]                @ sleeps until the next tick
        b       paint

irq:
        stmfd   sp!, {r0, r1}
        ldr     r0, =timer1
        mvn     r1, #0
        str     r1, [r0, #0x0C]         @ end of interrupt
        ldr     r0, =ticks
        ldr     r1, [r0]
        add     r1, r1, #1
        str     r1, [r0]
        ldmfd   sp!, {r0, r1}
        subs    pc, lr, #4

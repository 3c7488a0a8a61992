@ A firmware for the 545 boards that shows its display: four bands of the palette across the
@ frame as it is wired, and a black square around the place of the first calibration cross. It
@ runs wherever its area starts: every branch and literal is relative.

        .equ lcd, 0xFFFF4000
        .equ frame, 0x04061000
        .equ port_f_data, 0xFFFDD000
        .equ port_f_direction, 0xFFFDD008

        .text
start:
        ldr     r0, =lcd
        ldr     r1, =0x0101044C
        str     r1, [r0]
        ldr     r1, =0x000100EF
        str     r1, [r0, #4]
        ldr     r1, =0x00770003
        str     r1, [r0, #8]
        ldr     r1, =frame
        str     r1, [r0, #0x10]
        add     r2, r0, #0x200
        ldr     r1, =0x001F0000         @ 0 black, 1 red
        str     r1, [r2]
        ldr     r1, =0x7C0003E0         @ 2 green, 3 blue
        str     r1, [r2, #4]
        ldr     r1, =0x7FFF7FFF         @ 4 and 5 white
        str     r1, [r2, #8]
        mov     r1, #7
        str     r1, [r0, #0x1C]
        ldr     r1, =0x807
        str     r1, [r0, #0x1C]         @ panel power on
        ldr     r0, =port_f_direction
        mov     r1, #0x16
        str     r1, [r0]
        ldr     r0, =port_f_data
        mov     r1, #0x12               @ backlight on, buzzer off
        str     r1, [r0]

        ldr     r0, =frame
        mov     r4, #0                  @ the row
row:
        mov     r5, r4, lsr #6
        add     r5, r5, #1              @ colours 1 to 4, 64 rows each
        orr     r5, r5, r5, lsl #8
        orr     r5, r5, r5, lsl #16
        add     r1, r0, #320
fill:
        str     r5, [r0], #4
        cmp     r0, r1
        blt     fill
        add     r4, r4, #1
        cmp     r4, #240
        blt     row

        ldr     r0, =frame
        mov     r4, #30                 @ rows 30 to 49, columns 270 to 289
        mov     r5, #0
square:
        mov     r1, #320
        mla     r2, r4, r1, r0
        add     r2, r2, #256
        add     r2, r2, #14
        add     r3, r2, #20
dot:
        strb    r5, [r2], #1
        cmp     r2, r3
        blt     dot
        add     r4, r4, #1
        cmp     r4, #50
        blt     square
done:
        b       done
        .ltorg

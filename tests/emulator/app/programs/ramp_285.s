@ A firmware for the 285 boards that sets its display up as the 285's firmware does, four bits a
@ pixel on the monochrome panel with a ramp of 16 levels in the palette, and shows the ramp as
@ 16 bands across the frame as it is wired, 20 pixels each. It lights the run lamp. It runs
@ wherever its area starts: every branch and literal is relative.

        .equ lcd, 0xFFFF4000
        .equ frame, 0x04061000
        .equ port_f_data, 0xFFFDD000
        .equ port_f_direction, 0xFFFDD008

        .text
start:
        ldr     r0, =lcd
        ldr     r1, =0x0505014C
        str     r1, [r0]
        ldr     r1, =0x000100EF
        str     r1, [r0, #4]
        ldr     r1, =0x004F0005
        str     r1, [r0, #8]
        ldr     r1, =frame
        str     r1, [r0, #0x10]
        add     r2, r0, #0x200
        mov     r1, #0                  @ entries 2i and 2i + 1 hold 4i and 4i + 2
palette:
        mov     r3, r1, lsl #2
        add     r4, r3, #2
        orr     r3, r3, r4, lsl #16
        str     r3, [r2], #4
        add     r1, r1, #1
        cmp     r1, #8
        blt     palette
        mov     r1, #0x15
        str     r1, [r0, #0x1C]
        ldr     r1, =0x815
        str     r1, [r0, #0x1C]         @ panel power on
        ldr     r0, =port_f_direction
        mov     r1, #0x16
        str     r1, [r0]
        ldr     r0, =port_f_data
        mov     r1, #0x16               @ backlight and run lamp on, buzzer off
        str     r1, [r0]

        ldr     r0, =frame
        mov     r4, #0                  @ the row
row:
        mov     r5, #0                  @ the level
band:
        add     r6, r5, r5, lsl #4      @ both pixels of a byte
        mov     r7, #10
pair:
        strb    r6, [r0], #1
        subs    r7, r7, #1
        bne     pair
        add     r5, r5, #1
        cmp     r5, #16
        blt     band
        add     r4, r4, #1
        cmp     r4, #240
        blt     row
done:
        b       done
        .ltorg

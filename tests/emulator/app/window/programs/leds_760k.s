@ A firmware for the board with key LEDs that lights two of them, LED 0 on port H line 5 and
@ LED 3 on port G line 2, and then waits.

        .equ port_g_data, 0x80000E38
        .equ port_g_direction, 0x80000E3C
        .equ port_h_data, 0x80000E40
        .equ port_h_direction, 0x80000E44

        .text
        b       start
        .type   start, %function
start:
        mov     r1, #0x20
        ldr     r0, =port_h_direction
        str     r1, [r0]
        ldr     r0, =port_h_data
        str     r1, [r0]
        mov     r1, #0x04
        ldr     r0, =port_g_direction
        str     r1, [r0]
        ldr     r0, =port_g_data
        str     r1, [r0]
        b       .
        .size   start, . - start
        .ltorg

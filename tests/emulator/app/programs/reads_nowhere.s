@ A firmware that reads from an address where nothing answers.
        .text
        b       start
        .type   start, %function
start:
        mov     r0, #0x40000000
        ldr     r1, [r0]
        b       .
        .size   start, . - start

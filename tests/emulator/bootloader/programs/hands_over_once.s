@ A firmware that asks the boot loader once for an application download on serial port 1, as the
@ real one does after a handshake, and then marks the SDRAM to show that it runs. The first
@ battery-RAM word remembers that it has asked. The image's first byte is its entry; it runs
@ from wherever the firmware area is, so everything is relative to the PC or absolute.

        .text
entry:
        mov     r0, #0x30000000         @ battery RAM
        ldr     r1, [r0]
        cmp     r1, #0
        bne     runs
        mov     r1, #1
        str     r1, [r0]
        ldr     r0, scratch
        mov     r1, #0xEE               @ application
        str     r1, [r0]
        mov     r1, #0x11               @ serial port 1
        str     r1, [r0, #4]
        mov     pc, #0
runs:
        mov     r0, #0xC0000000
        ldr     r1, mark
        str     r1, [r0]
        b       runs
scratch:
        .word   0x80000440
mark:
        .word   0x600D600D

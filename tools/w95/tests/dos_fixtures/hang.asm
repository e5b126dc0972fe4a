; HANG.COM: never ends.
cpu 8086
org 100h

forever:
        jmp forever

; PROBE.COM [CODE ...]: writes its command tail, byte for byte, between brackets and
; a CR LF to standard output, and ends with CODE (a decimal number, 0 when missing)
; as its exit code.
cpu 8086
org 100h

TAIL_LENGTH     equ 80h
TAIL            equ 81h

        mov dx, open_bracket
        mov cx, 1
        call write
        mov dx, TAIL
        mov cl, [TAIL_LENGTH]
        xor ch, ch
        call write
        mov dx, close_bracket
        mov cx, 3
        call write

        mov si, TAIL
.skip_space:
        lodsb
        cmp al, ' '
        je .skip_space
        xor bl, bl                      ; the exit code so far
.next_digit:
        sub al, '0'
        cmp al, 9
        ja .exit
        mov cl, al                      ; the digit
        mov al, 10
        mul bl                          ; AX = code * 10
        add al, cl
        mov bl, al
        lodsb
        jmp .next_digit
.exit:
        mov al, bl
        mov ah, 4Ch
        int 21h

write:                                  ; CX bytes from DS:DX to standard output
        mov bx, 1
        mov ah, 40h
        int 21h
        ret

open_bracket:   db "["
close_bracket:  db "]", 13, 10

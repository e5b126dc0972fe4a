; _ROMGRAB.EXE: copies the first 2048 bytes of the video BIOS ROM at C000:0000 into
; the file DMMBIOSX in the current directory.
;
; A small-model DOS executable: code, data and stack share one segment, so the MZ
; header needs no relocations; the loader adds the load segment to CS and SS and the
; program sets DS itself.
;
; Assemble with: nasm -f bin -o _ROMGRAB.EXE romgrab.asm

cpu 8086

ROM_SEGMENT     equ 0C000h
DUMP_SIZE       equ 2048
STACK_SIZE      equ 512
PSP_PARAGRAPHS  equ 16

; DOS services (int 21h, function in AH)
DOS_CREATE      equ 3Ch
DOS_CLOSE       equ 3Eh
DOS_WRITE       equ 40h
DOS_ALLOCATE    equ 48h
DOS_FREE        equ 49h
DOS_RESIZE      equ 4Ah
DOS_EXIT        equ 4Ch

STDOUT          equ 1
EXIT_OK         equ 0
EXIT_CLOSE_FAILED equ 255       ; the low byte of -1

; ---------------------------------------------------------------------------------
section header start=0

header_start:
        db "MZ"
        dw FILE_SIZE % 512                      ; bytes in the last page
        dw (FILE_SIZE + 511) / 512              ; pages, the last one partial
        dw 0                                    ; relocation entries
        dw HEADER_SIZE / 16                     ; header size in paragraphs
        dw STACK_SIZE / 16                      ; minimum extra paragraphs
        dw 0FFFFh                               ; maximum: the loader gives us all, we shrink
        dw 0                                    ; SS, relative to the image
        dw IMAGE_SIZE + STACK_SIZE              ; SP
        dw 0                                    ; checksum, unused
        dw start                                ; IP
        dw 0                                    ; CS, relative to the image
        dw relocations - header_start           ; relocation table (empty)
        dw 0                                    ; overlay number
relocations:
        align 16, db 0
header_end:

HEADER_SIZE     equ header_end - header_start
FILE_SIZE       equ HEADER_SIZE + IMAGE_SIZE
IMAGE_SIZE      equ image_end - image_start
PROGRAM_PARAGRAPHS equ PSP_PARAGRAPHS + (IMAGE_SIZE + STACK_SIZE) / 16

; ---------------------------------------------------------------------------------
section image follows=header vstart=0

image_start:
start:
        mov ax, cs
        mov ds, ax                      ; data lives in the code segment

        ; Give back what the loader handed us beyond our own size, or there is no
        ; memory left to allocate. ES holds the PSP segment at entry.
        mov bx, PROGRAM_PARAGRAPHS
        mov ah, DOS_RESIZE
        int 21h                         ; cannot fail: we only shrink

        mov bx, DUMP_SIZE / 16
        mov ah, DOS_ALLOCATE
        int 21h
        jc no_memory
        mov [buffer_segment], ax

        call copy_rom
        call write_dump                 ; AL = exit code
        push ax

        mov es, [buffer_segment]
        mov ah, DOS_FREE
        int 21h

        pop ax
        mov ah, DOS_EXIT
        int 21h

no_memory:
        mov dx, no_memory_text
        mov cx, NO_MEMORY_LENGTH
        mov bx, STDOUT
        mov ah, DOS_WRITE
        int 21h
        mov ax, (DOS_EXIT << 8) | EXIT_OK
        int 21h

; Clears the buffer, then copies the ROM into it a byte at a time with plain memory
; reads, as the ROM sits on an 8-bit bus on many adapters.
copy_rom:
        mov es, [buffer_segment]
        xor di, di
        xor ax, ax
        mov cx, DUMP_SIZE / 2
        cld
        rep stosw

        push ds
        mov ax, ROM_SEGMENT
        mov ds, ax
        xor si, si
        xor di, di
        mov cx, DUMP_SIZE
        rep movsb
        pop ds
        ret

; Creates or truncates DMMBIOSX and writes the buffer to it. Returns the exit code in
; AL: 0, also when the file cannot be created; 255 when the data did not all reach
; the file (a failed or short write, or a failed close).
write_dump:
        mov dx, dump_file_name
        xor cx, cx                      ; normal attributes
        mov ah, DOS_CREATE
        int 21h
        jc .not_created
        mov bx, ax                      ; file handle

        push ds
        mov ds, [buffer_segment]
        xor dx, dx
        mov cx, DUMP_SIZE
        mov ah, DOS_WRITE
        int 21h
        pop ds
        mov si, EXIT_OK
        jc .write_failed
        cmp ax, DUMP_SIZE
        je .close
.write_failed:
        mov si, EXIT_CLOSE_FAILED
.close:
        mov ah, DOS_CLOSE
        int 21h
        jnc .closed
        mov si, EXIT_CLOSE_FAILED
.closed:
        mov ax, si
        ret
.not_created:
        mov al, EXIT_OK
        ret

buffer_segment:
        dw 0
dump_file_name:
        db "DMMBIOSX", 0
no_memory_text:
        ; DOS ends a line with CR LF, as a text-mode C runtime writes "\n".
        db "Insufficient memory available - _romgrab.exe ", 13, 10
NO_MEMORY_LENGTH equ $ - no_memory_text

        align 16, db 0                  ; the stack starts on a paragraph
image_end:

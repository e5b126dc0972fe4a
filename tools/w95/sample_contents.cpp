/*
 * Supplies two ready-made sets of start-up data for a new machine: a bare one, and a fuller one
 * with drivers, fonts, file types and program folders. Both start from the same base registry
 * rows, and the fuller set appends its own behind them, while its start-up files are a complete
 * list of their own. Each set is built at the first call of its function and kept until the
 * program ends, so callers share one constant object. The tables are plain data pointing at string
 * literals; nothing is written to a machine here.
 */
#include "tools/w95/sample_contents.h"

#include <win32/registry.h>

namespace w95 {
namespace {

// Relative to the root, without a leading backslash, and used with root 'M' only. The Run and
// RunOnce rows spell the path out because a pointer, unlike a literal, cannot be joined with a
// suffix at compile time; a change here must be repeated there.
constexpr const char* kCurrentVersion = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";

// The rows both sets share, returned by value so that the sample set can extend its own copy. A
// row reads root, key, name, type, text, number. The three REG_NONE rows only make the key: name
// and text are null. The others are REG_SZ rows, which carry their data in `text` and leave
// `number` at 0.
std::vector<RegistryValue> BaseRegistry() {
    // C:\WINDOWS in these rows is the folder that MSDOS.SYS names as WinDir, that PATH lists and
    // that the C/WINDOWS/ host paths below put files into. Moving it means changing all of these
    // together, in both sets.
    return {
        {'M', kCurrentVersion, "ProductName", REG_SZ, "Windows 95", 0},
        {'M', kCurrentVersion, "Version", REG_SZ, "Windows 95", 0},
        {'M', kCurrentVersion, "VersionNumber", REG_SZ, "4.00.950", 0},
        {'M', kCurrentVersion, "SystemRoot", REG_SZ, "C:\\WINDOWS", 0},
        {'M', kCurrentVersion, "ProgramFilesDir", REG_SZ, "C:\\Program Files", 0},
        {'M', "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", nullptr, REG_NONE, nullptr, 0},
        {'M', "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce", nullptr, REG_NONE, nullptr, 0},
        {'M', "SOFTWARE\\Classes", nullptr, REG_NONE, nullptr, 0},
        {'M', "System\\CurrentControlSet\\control", "Current User", REG_SZ, "", 0},
        {'M', "Config\\0001", "FriendlyName", REG_SZ, "Original Configuration", 0},
        {'U', ".DEFAULT\\Control Panel\\Desktop", "Wallpaper", REG_SZ, "(None)", 0},
        {'U', ".DEFAULT\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer", "ShellState", REG_SZ, "", 0},
    };
}

}  // namespace

// The smallest set: five start-up files, no program folders and the base registry rows.
const StartupFiles& PlainStartupFiles() {
    // The braces fill StartupFiles by position (files, programFolders, registry), so the empty
    // pair in the middle must stay, and reordering the struct's members would break this. A host
    // path starts with the drive letter as a folder: C/WINDOWS/WIN.INI is C:\WINDOWS\WIN.INI to
    // the machine. A doubled backslash in the texts is one backslash in the file.
    static const StartupFiles files = {
        {
            {"C/CONFIG.SYS", "DEVICE=C:\\WINDOWS\\HIMEM.SYS\n"},
            {"C/AUTOEXEC.BAT", "@ECHO OFF\nPATH C:\\WINDOWS;C:\\WINDOWS\\COMMAND\n"},
            {"C/MSDOS.SYS",
             "[Paths]\nWinDir=C:\\WINDOWS\nWinBootDir=C:\\WINDOWS\nHostWinBootDrv=C\n\n[Options]\nBootGUI=1\n"},
            {"C/WINDOWS/WIN.INI", "[windows]\nload=\nrun=\nNullPort=None\n\n[Desktop]\nWallpaper=(None)\n"},
            {"C/WINDOWS/SYSTEM.INI", "[boot]\nshell=Explorer.exe\nsystem.drv=system.drv\n\n[386Enh]\n\n[drivers]\n"},
        },
        {},
        BaseRegistry(),
    };
    return files;
}

// Built by a lambda because appending to the base registry takes statements, which a plain
// initialiser cannot hold. The lambda runs once, at the first call.
const StartupFiles& SampleStartupFiles() {
    static const StartupFiles files = [] {
        StartupFiles sample;
        // Replaces the plain set's files rather than adding to them: the same five paths with
        // longer texts, and PROTOCOL.INI besides. Adjacent literals are joined with nothing
        // between them, so each line needs its own \n. Some names must agree across lines: MSCDEX
        // finds the CD-ROM driver by the /D:MSCD001 given in both CONFIG.SYS and AUTOEXEC.BAT, and
        // Bindings=NE2000$ names the section [NE2000$]. The filler comments in MSDOS.SYS carry it
        // past the 1024 bytes its own text asks for; dropping a few would bring it under.
        sample.files = {
            {"C/CONFIG.SYS",
             "DEVICE=C:\\WINDOWS\\HIMEM.SYS\n"
             "DEVICE=C:\\WINDOWS\\EMM386.EXE NOEMS\n"
             "DOS=HIGH,UMB\n"
             "DEVICEHIGH=C:\\CDROM\\ATAPI_CD.SYS /D:MSCD001\n"
             "FILES=40\n"
             "BUFFERS=30\n"
             "STACKS=9,256\n"
             "COUNTRY=001,437,C:\\WINDOWS\\COMMAND\\COUNTRY.SYS\n"},
            {"C/AUTOEXEC.BAT",
             "@ECHO OFF\n"
             "SET BLASTER=A220 I5 D1 H5 P330 T6\n"
             "SET TEMP=C:\\WINDOWS\\TEMP\n"
             "PROMPT $p$g\n"
             "PATH C:\\WINDOWS;C:\\WINDOWS\\COMMAND;C:\\UTILS\n"
             "LH C:\\WINDOWS\\COMMAND\\MSCDEX.EXE /D:MSCD001 /L:D\n"
             "LH C:\\WINDOWS\\COMMAND\\DOSKEY.COM\n"},
            {"C/MSDOS.SYS",
             "[Paths]\n"
             "WinDir=C:\\WINDOWS\n"
             "WinBootDir=C:\\WINDOWS\n"
             "HostWinBootDrv=C\n"
             "\n"
             "[Options]\n"
             "BootMulti=1\n"
             "BootGUI=1\n"
             "Network=1\n"
             "Logo=1\n"
             ";The following lines are required for compatibility with other programs.\n"
             ";Do not remove them (MSDOS.SYS needs to be >1024 bytes).\n"
             ";xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxa\n"
             ";xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxb\n"
             ";xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxc\n"
             ";xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxd\n"
             ";xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxe\n"
             ";xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxf\n"
             ";xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxg\n"
             ";xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxh\n"
             ";xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxi\n"
             ";xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxj\n"
             ";xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxk\n"
             ";xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxl\n"
             ";xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxm\n"},
            {"C/WINDOWS/WIN.INI",
             "[windows]\n"
             "load=\n"
             "run=\n"
             "NullPort=None\n"
             "device=Generic / Text Only,TTY,LPT1:\n"
             "\n"
             "[Desktop]\n"
             "Wallpaper=(None)\n"
             "TileWallpaper=1\n"
             "WallpaperStyle=0\n"
             "\n"
             "[intl]\n"
             "iCountry=1\n"
             "sCountry=United States\n"
             "sLanguage=enu\n"
             "\n"
             "[Fonts]\n"
             "Arial (TrueType)=ARIAL.TTF\n"
             "Courier New (TrueType)=COUR.TTF\n"
             "Times New Roman (TrueType)=TIMES.TTF\n"
             "\n"
             "[Extensions]\n"
             "txt=notepad.exe ^.txt\n"
             "ini=notepad.exe ^.ini\n"
             "bmp=pbrush.exe ^.bmp\n"
             "\n"
             "[PrinterPorts]\n"
             "Generic / Text Only=TTY,LPT1:,15,45\n"},
            {"C/WINDOWS/SYSTEM.INI",
             "[boot]\n"
             "oemfonts.fon=vgaoem.fon\n"
             "fixedfon.fon=vgafix.fon\n"
             "fonts.fon=vgasys.fon\n"
             "display.drv=pnpdrvr.drv\n"
             "shell=Explorer.exe\n"
             "system.drv=system.drv\n"
             "drivers=mmsystem.dll power.drv\n"
             "\n"
             "[boot.description]\n"
             "keyboard.typ=Standard 101/102-Key Keyboard\n"
             "mouse.drv=Standard mouse\n"
             "display.drv=Standard Display Adapter (VGA)\n"
             "\n"
             "[386Enh]\n"
             "ebios=*ebios\n"
             "woafont=dosapp.fon\n"
             "mouse=*vmouse, msmouse.vxd\n"
             "device=*dynapage\n"
             "device=*vcd\n"
             "MinSPs=4\n"
             "\n"
             "[drivers]\n"
             "wavemapper=*.drv\n"
             "MSACM.imaadpcm=*.acm\n"
             "\n"
             "[NonWindowsApp]\n"
             "CommandEnvSize=1024\n"},
            {"C/WINDOWS/PROTOCOL.INI",
             "[ndishlp$]\n"
             "DriverName=ndishlp$\n"
             "Bindings=NE2000$\n"
             "\n"
             "[NE2000$]\n"
             "DriverName=MS2000$\n"
             "IoBase=0x300\n"
             "Interrupt=10\n"},
        };
        // Nested folders are written with a forward slash. "Accessories" appears only as the
        // parent of three entries and has no entry of its own.
        sample.programFolders = {"Accessories/Games", "Accessories/Multimedia", "Accessories/System Tools",
                                 "Online Services", "Utilities"};
        // A fresh copy, so what is appended below does not reach the plain set. No appended row
        // repeats a root, key and name of the base rows; one that did would leave two rows for the
        // same value.
        sample.registry = BaseRegistry();
        // The file type rows form a chain: the default value of .txt is "txtfile", and the key of
        // that name holds the description and, under shell\open\command, the command that gets the
        // file as %1. The .ini chain ends at its description. SAMPLEPC stands in two keys and
        // should be changed in both. Numbers such as "600" or "16" are REG_SZ text here;
        // NoDriveTypeAutoRun is the one REG_DWORD, with null text and its data in `number`.
        sample.registry.insert(
            sample.registry.end(),
            {
                {'M', kCurrentVersion, "RegisteredOwner", REG_SZ, "Sample User", 0},
                {'M', kCurrentVersion, "RegisteredOrganization", REG_SZ, "Sample Office", 0},
                {'M', kCurrentVersion, "ProductId", REG_SZ, "12345-OEM-0012345-12345", 0},
                {'M', kCurrentVersion, "MediaPath", REG_SZ, "C:\\WINDOWS\\MEDIA", 0},
                {'M', "SOFTWARE\\Classes\\.txt", nullptr, REG_SZ, "txtfile", 0},
                {'M', "SOFTWARE\\Classes\\txtfile", nullptr, REG_SZ, "Text Document", 0},
                {'M', "SOFTWARE\\Classes\\txtfile\\shell\\open\\command", nullptr, REG_SZ,
                 "C:\\WINDOWS\\NOTEPAD.EXE %1", 0},
                {'M', "SOFTWARE\\Classes\\.ini", nullptr, REG_SZ, "inifile", 0},
                {'M', "SOFTWARE\\Classes\\inifile", nullptr, REG_SZ, "Configuration Settings", 0},
                {'M', "System\\CurrentControlSet\\Services\\Class\\Display\\0000", "DriverDesc", REG_SZ,
                 "Standard Display Adapter (VGA)", 0},
                {'M', "System\\CurrentControlSet\\Services\\Class\\Net\\0000", "DriverDesc", REG_SZ,
                 "PCI Ethernet Adapter", 0},
                {'M', "System\\CurrentControlSet\\Services\\VxD\\VNETSUP", "ComputerName", REG_SZ, "SAMPLEPC", 0},
                {'M', "System\\CurrentControlSet\\Services\\VxD\\VNETSUP", "Workgroup", REG_SZ, "WORKGROUP", 0},
                {'M', "System\\CurrentControlSet\\control\\ComputerName\\ComputerName", "ComputerName", REG_SZ,
                 "SAMPLEPC", 0},
                {'M', "Enum\\Root\\*PNP0C01\\0000", "DeviceDesc", REG_SZ, "System board", 0},
                {'M', "Config\\0001\\Display\\Settings", "Resolution", REG_SZ, "800,600", 0},
                {'M', "Config\\0001\\Display\\Settings", "BitsPerPixel", REG_SZ, "16", 0},
                {'U', ".DEFAULT\\Control Panel\\Desktop", "ScreenSaveActive", REG_SZ, "1", 0},
                {'U', ".DEFAULT\\Control Panel\\Desktop", "ScreenSaveTimeOut", REG_SZ, "600", 0},
                {'U', ".DEFAULT\\Control Panel\\Colors", "Background", REG_SZ, "0 128 128", 0},
                {'U', ".DEFAULT\\Control Panel\\International", "Locale", REG_SZ, "00000409", 0},
                {'U', ".DEFAULT\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\RecentDocs", "MRUList", REG_SZ,
                 "ab", 0},
                {'U', ".DEFAULT\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer",
                 "NoDriveTypeAutoRun", REG_DWORD, nullptr, 0x95},
                {'U', ".DEFAULT\\Keyboard Layout\\preload\\1", nullptr, REG_SZ, "00000409", 0},
            });
        return sample;
    }();
    return files;
}

}  // namespace w95

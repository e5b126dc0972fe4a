// The bitmap and icon resources of the drawing tests' own module.
#pragma once

namespace w95::test {

enum BitmapResource {
    kColorBitmap = 1,     // 3 by 2, 8 bits with a colour table: red green blue / white black red
    kMonoBitmap,          // 8 by 2, black and white
    kCoreBitmap,          // 2 by 1, 24 bits behind an old core header: blue, green
    kBitsCutShort,        // kColorBitmap without its last byte
    kColorTableCutShort,  // kColorBitmap ending inside its colour table
    kHeaderCutShort,      // kColorBitmap ending inside its header
    kNoHeaderSize,        // a header whose size field is 0
    kAbsurdSize,          // 100000 by 100000 pixels claimed by a few bytes
    kEndlessColorTable,   // a 24-bit header claiming a colour table of 2^28 entries
};

enum IconResource {
    kIconGroup = 20,  // a 16 by 16 blue image and a 32 by 32 red one, their two left
                      // columns transparent
    kCutIconGroup,    // one image, cut short inside its mask
    kEmptyIconGroup,  // a group of no images
    kSmallIconImage = 30,
    kLargeIconImage,
    kCutIconImage,
};

}  // namespace w95::test

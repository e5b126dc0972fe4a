// Drawing benchmarks, as ratios measured in one run:
//   gdi_bench srccopy   BitBlt SRCCOPY of a 640 by 480 32-bit surface into another, against
//                       memcpy of the same bytes (the goal: within 1.5 times)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <win32/win32.h>

namespace {

// Times a blit between two memory DCs and a memcpy between two vectors of equal size, both through
// the same best-of-rounds timer, then prints the two times and their ratio. The ratio does not
// affect the exit status.
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kRounds = 2000;

using Clock = std::chrono::steady_clock;

// The best time of a round, in microseconds: the least disturbed one.
template <class F>
double BestMicroseconds(F&& round) {
    // Larger than any real round, so the first round replaces it.
    double best = 1e300;
    for (int i = 0; i < kRounds; ++i) {
        auto start = Clock::now();
        round();
        best = std::min(best, std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    return best;
}

HBITMAP Section(HDC dc, void** bits) {
    BITMAPINFO info{};
    // The negative height makes the rows run top-down; at 32 bits a pixel they need no padding.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    return CreateDIBSection(dc, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

int SrcCopy() {
    HDC source = CreateCompatibleDC(nullptr);
    HDC target = CreateCompatibleDC(nullptr);
    void* sourceBits = nullptr;
    void* targetBits = nullptr;
    HBITMAP sourceBitmap = Section(source, &sourceBits);
    HBITMAP targetBitmap = Section(target, &targetBits);
    SelectObject(source, sourceBitmap);
    SelectObject(target, targetBitmap);
    // 640 * 480 * 4 = 1,228,800 bytes, the full size of one section.
    const size_t bytes = size_t{kWidth} * kHeight * 4;
    std::memset(sourceBits, 0x5A, bytes);
    std::vector<unsigned char> from(bytes, 0x5A), to(bytes);

    const double blit = BestMicroseconds([&] { BitBlt(target, 0, 0, kWidth, kHeight, source, 0, 0, SRCCOPY); });
    const double copy = BestMicroseconds([&] {
        std::memcpy(to.data(), from.data(), bytes);
        // Tells the compiler that the copied bytes may be read here, so it cannot drop the memcpy
        // as unused work.
        asm volatile("" : : "r"(to.data()) : "memory");
    });
    std::printf("SRCCOPY %dx%d 32-bit: %.1f us; memcpy of %zu bytes: %.1f us; ratio %.2f\n", kWidth, kHeight, blit,
                bytes, copy, blit / copy);
    // The DCs go first, since a bitmap should not be deleted while still selected into one.
    DeleteDC(source);
    DeleteDC(target);
    DeleteObject(sourceBitmap);
    DeleteObject(targetBitmap);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "srccopy";
    if (what == "srccopy") return SrcCopy();
    std::fprintf(stderr, "usage: gdi_bench srccopy\n");
    return 2;
}

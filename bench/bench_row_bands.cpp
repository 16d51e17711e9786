// The map's wrapping copy into the back buffer (CImageBase::BlitScroll) at
// 1280 x 1024, 16 bits, with 0 to 3 workers beside the calling thread, and
// copies of fewer rows, to choose the size below which a copy stays on the
// calling thread. The pictures are larger than the caches, as in a frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "WindowsCompat/RowBands.h"
#include "graphics/ImageBase.h"

namespace {

struct Pictures {
    std::unique_ptr<CImage> map, back;
    // Enough other memory touched between copies that neither picture
    // stays in the caches (a frame draws and presents in between).
    std::unique_ptr<CImage> other;
    Pictures()
        : map(new CImage(1280, 1024, 16, IMAGE_SYSTEM)), back(new CImage(1280, 1024, 16, IMAGE_SYSTEM)),
          other(new CImage(2048, 4096, 16, IMAGE_SYSTEM))
    {
        map->Fill16Bit(0x1234);
        back->Fill16Bit(0);
        other->Fill16Bit(0);
    }
    void Evict()
    {
        std::memset(other->Lock(), ++fill, static_cast<size_t>(other->pitch) * other->height);
        other->Unlock();
    }
    unsigned char fill = 0;
};

// Arguments: workers, rows copied.
void BM_BlitScroll1280(benchmark::State& state)
{
    Hollin::SetRowBandWorkers(static_cast<int>(state.range(0)));
    Pictures p;
    const int rows = static_cast<int>(state.range(1));
    const CRect part(0, 0, 1280, rows);
    int scroll = 0;
    for (auto _ : state) {
        state.PauseTiming();
        p.Evict();
        scroll = (scroll + 32) % 1024;
        state.ResumeTiming();
        p.map->BlitScroll(0, 0, scroll, scroll, p.back.get(), part);
    }
    state.SetBytesProcessed(state.iterations() * int64_t{1280} * 2 * rows);
    Hollin::SetRowBandWorkers(-1);
}
BENCHMARK(BM_BlitScroll1280)
    ->ArgsProduct({{0, 1, 2, 3}, {1024}})
    ->ArgsProduct({{0, 3}, {16, 32, 64, 128, 256}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

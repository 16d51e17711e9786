// The map's part in the provinces' life: the slots, the bounding boxes and
// the picking of a province by point. Headless until the world map exists.
#include <vector>

#include "Elements/Logging.h"
#include "foundation/Fatal.h"
#include "foundation/File.h"
#include "foundation/GamePaths.h"
#include "sprites/GameMapBase.h"
#include "world/GameMap.h"
#include "world/Province.h"

HX_FILE_LOGGER(s_log);

namespace {

constexpr const char* kBoundBoxes = "Map/boundbox.tbl";
constexpr const char* kAdjacency = "Map/adjacent.tbl";

bool Exists(const char* path)
{
    GameFileLocation loc;
    return LocateGameFile(path, loc);
}

void ReadBoundingBoxes()
{
    // Without the boxes no province could be centred, shown or found on the
    // map: the data folder is incomplete.
    if (!Exists(kBoundBoxes))
        _AssertRelease("Map file %s is missing", kBoundBoxes);
    CFile file(kBoundBoxes);
    const int size = CGameMapProvince::kSaved * 16;
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    if (file.GetSize() < size || !file.Read(bytes.data(), size))
        _AssertRelease("%s holds %d bytes, fewer than the %d of 2020 bounding boxes", kBoundBoxes, file.GetSize(),
                       size);
    if (file.GetSize() > size)
        _AssertRelease("%s holds %d bytes, more than the %d of 2020 bounding boxes", kBoundBoxes, file.GetSize(),
                       size);
    for (int p = 0; p < CGameMapProvince::kSaved; ++p) {
        for (int k = 0; k < 4; ++k) {
            const unsigned char* b = &bytes[16 * p + 4 * k];
            CGameMapProvince::Province[p].boundingBox[k] =
                static_cast<int32_t>(static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                                     (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24));
        }
        // Boxes beyond the map overflow the drawing's and the picking's
        // sums: a damaged file is refused, naming the province.
        const int32_t* box = CGameMapProvince::Province[p].boundingBox;
        // (A box may reach past the east edge, where the map wraps; the
        // bound keeps every sum and scaling of the coordinates in range.)
        constexpr int32_t kMost = 1 << 20;
        if (box[0] < -kMost || box[0] > box[2] || box[2] > kMost || box[1] < -kMost || box[1] > box[3] ||
            box[3] > kMost)
            _AssertRelease("%s: the bounding box of province %d (%d, %d, %d, %d) lies outside the map", kBoundBoxes, p,
                           box[0], box[1], box[2], box[3]);
    }
}

}  // namespace

void CGameMap::Init()
{
    if (hooks.init) {
        hooks.init();
        return;
    }
    InitProvinceSlots();
}

void CGameMap::InitProvinceSlots()
{
    if (CGameMapProvince::Province)
        return;
    CGameMapProvince::Province = new CProvince[CGameMapProvince::kProvinces];
    ++CGameMapProvince::generation;
    ReadBoundingBoxes();
    if (Exists(kAdjacency))
        CGameMapProvince::LoadAdjacencyTable(kAdjacency);
    else
        s_log.warn("%s is missing: no province has neighbours yet", kAdjacency);
    for (int p = 0; p < CGameMapProvince::kSaved; ++p) {
        CGameMapProvince::Province[p].drawTarget = CVideo::pBackBuffer;
        CGameMapProvince::Province[p].ValidatePositions();
    }
}

void CGameMap::ShutDown()
{
    if (hooks.shutDown) {
        hooks.shutDown();
        return;
    }
    ShutDownProvinceSlots();
}

void CGameMap::ShutDownProvinceSlots()
{
    delete[] CGameMapProvince::Province;
    CGameMapProvince::Province = nullptr;
    ++CGameMapProvince::generation;
}

CPoint CGameMap::GetCenterPoint(int id)
{
    if (hooks.getCenterPoint)
        return hooks.getCenterPoint(id);
    CPoint p;
    if (!CGameMapProvince::Province || !CProvince::IsValidSlot(id))
        return p;
    const int32_t* box = CProvince::GetProvince(id)->boundingBox;
    p.x = (box[0] + box[2]) / 2;
    p.y = (box[1] + box[3]) / 2;
    return p;
}

int CGameMap::GetId(const CPoint& point)
{
    if (hooks.getId)
        return hooks.getId(point);
    if (!CGameMapProvince::Province || point.x < 0 || point.y < 0 || point.x >= kWidth || point.y >= kHeight)
        return 0;
    for (int id = 1; id < CGameMapProvince::kSaved; ++id) {
        const int32_t* b = CGameMapProvince::Province[id].boundingBox;
        if (point.x >= b[0] && point.x <= b[2] && point.y >= b[1] && point.y <= b[3] && b[2] > b[0])
            return id;
    }
    return 0;
}

void CGameMap::SetColorCoding(CGXCountryID country, int mode)
{
    if (hooks.setColorCoding) {
        hooks.setColorCoding(country, mode);
        return;
    }
    CGameMapBase::MapMode.mode = mode;
    CGameMapBase::MapMode.country = country;
}

// The map view over the data folder, with a back buffer of its own: the
// set-up and tear-down the map's drawing tests share, and a reading of the
// map's surface.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/ExcelParse.h"
#include "foundation/GamePaths.h"
#include "foundation/Lexer.h"
#include "graphics/ImageBase.h"
#include "graphics/Video.h"
#include "map/GameMap.h"
#include "world/Province.h"

class MapViewFixture : public ::testing::Test {
protected:
    // The map over the data folder, with the files of `userFolder` in front
    // of it, drawn into a back buffer `width` x `height`.
    static void OpenMap(const char* userFolder, int width, int height)
    {
        SetGameFoldersForTest(VT2_DATA_DIR, userFolder);
        CLexer::InitTokens();
        savedBack = CVideo::pBackBuffer;
        back = new CImage(width, height, 16, IMAGE_SYSTEM);
        CVideo::pBackBuffer = back;
        map = new CGameMapView;
        CGameMapView::Install();
        CGameMap::Init();  // through the installed hook
        CGameMapProvince::InitProvinces();
    }
    static void CloseMap()
    {
        CGameMapProvince::ShutDownProvinces();
        CGameMap::ShutDown();
        CGameMapView::Uninstall();
        delete map;
        map = nullptr;
        delete CProvince::DataBase;
        CProvince::DataBase = nullptr;
        CVideo::pBackBuffer = savedBack;
        delete back;
        back = nullptr;
        SetGameFoldersForTest(nullptr, nullptr);
    }

    // The map's whole surface, row after row.
    static std::vector<uint16_t> Surface()
    {
        CImage* s = CGameMapBase::MapSurface;
        std::vector<uint16_t> out(static_cast<size_t>(s->width * s->height));
        unsigned char* p = s->Lock();
        for (int y = 0; y < s->height; ++y)
            std::memcpy(&out[static_cast<size_t>(y * s->width)], p + y * s->pitch, static_cast<size_t>(2 * s->width));
        s->Unlock();
        return out;
    }

    static inline CImage* savedBack = nullptr;
    static inline CImage* back = nullptr;
    static inline CGameMapView* map = nullptr;
};

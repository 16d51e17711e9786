// A headless program state for the interface: the build's data folder and a
// private user folder, texts and keywords, a back buffer in RGB565, the
// fonts, the window and text-button tiles, a settings record and a clock,
// input events recorded instead of queued, and every hook reset.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/ImageBase.h"
#include "session/EventClasses.h"

namespace uitest {

struct Posted {
    int type;
    int key;
    int extra;
    int x;
    int y;
};

class InterfaceTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    void SetUp() override;
    void TearDown() override;

    // Recreates the back buffer at another size.
    void SetBackBuffer(int w, int h, uint16_t fill = 0);
    static uint16_t Pixel(int x, int y);
    static void SetPixel(int x, int y, uint16_t v);
    // A game running on this machine (host unless `client`), with a local
    // player.
    void StartGame(bool client = false, bool multiplayer = false);
    // An input event (not queued).
    static CGXInputEvent* Event(int type, int key = 0, int x = 0, int y = 0);
    // Hands an event to `handle` and frees it.
    template <class F>
    static int Send(int type, int key, int x, int y, F&& handle)
    {
        CGXInputEvent* e = Event(type, key, x, y);
        const int r = handle(e);
        delete e;
        return r;
    }
    void SetTicks(uint32_t ticks);

public:
    static std::vector<Posted> posted;

protected:
    std::filesystem::path user;
};

}  // namespace uitest

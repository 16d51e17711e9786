// The services of later layers that the graphics code uses, reached through
// hooks those layers install, so that pictures, fonts and the display know
// nothing of the game above them.
//
// The program's start-up installs every entry (session/GraphicsServices.h,
// InstallGraphicsHooks). An entry left null behaves as when the service is
// absent, as each entry says.
#pragma once

#include <cstddef>
#include <string>

struct CGraphicsHooks {
    // Writes a whole file at an absolute path so that a failed or interrupted
    // write leaves no partial file; false when anything failed, with the
    // reason in `error` when given. Null: nothing can be written, and a
    // screenshot answers that it failed.
    bool (*WriteFile)(const std::string& path, const void* data, size_t size, std::string* error) = nullptr;
};

extern CGraphicsHooks gGraphicsHooks;

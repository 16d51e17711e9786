// The display's side over DirectDraw: modes, presentation, cursors.
#include "graphics/ImageBase.h"
#include "graphics/Palette.h"
#include "graphics/Video.h"

CVideo::CVideo(VideoMethod method) { CreateVideo(method); }
int CVideo::CreateVideo(VideoMethod) { return Initialized; }
int CVideo::CreateDirectDraw() { return 0; }
int CVideo::SetMode(int, int, int, VideoType) { return 0; }
int CVideo::SetModeFront(int, int, int, VideoType) { return 0; }
void CVideo::RestoreFront() {}
void CVideo::RestoreAll() {}
void CVideo::Update() {}
void CVideo::Update(CRect*) {}
int CVideo::RegisterCursor(const char*) { return 0; }
void CVideo::RemoveCursors() {}
void CVideo::DrawCursor(int, int, bool) {}
void CVideo::QueryVideoModes(int) {}
ModeStruct* CVideo::VideoModeList(int*, int) { return nullptr; }
void CVideo::WaitForVerticalBlank() {}
void CVideo::ShutDown() {}

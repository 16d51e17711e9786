#include "GameWrapper/SettingsDialogUI.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl2.h>
#include <backends/imgui_impl_sdl.h>

#include "Elements/Logging.h"
#include "GameWrapper/AboutBox.h"
#include "GameWrapper/ShellStrings.h"
#include "WindowsCompat/EventLoop.h"

namespace Hollin {

HX_FILE_LOGGER(log);

bool runSettingsDialogModal(GX2SettingsDialog& dialog) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* window = SDL_CreateWindow(localizedString("GameWrapper", "settingsTitle", "Settings"),
                                        SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 520, 380,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  if (window == nullptr) {
    log.error("cannot open the settings window: %s", SDL_GetError());
    return false;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (context == nullptr) {
    log.error("cannot open the settings window: %s", SDL_GetError());
    SDL_DestroyWindow(window);
    return false;
  }
  SDL_GL_MakeCurrent(window, context);
  SDL_GL_SetSwapInterval(1);

  IMGUI_CHECKVERSION();
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGuiContext* imgui = ImGui::CreateContext();
  ImGui::SetCurrentContext(imgui);
  ImGui::GetIO().IniFilename = nullptr;
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForOpenGL(window, context);
  ImGui_ImplOpenGL2_Init();

  GX2SettingsControls& c = dialog.controls;
  char host[1024];
  char folder[256];
  copyBounded(host, sizeof(host), c.host.c_str());
  copyBounded(folder, sizeof(folder), c.modFolder.c_str());
  const char* resolutions[] = {"800 x 600", "1024 x 768", "1280 x 1024"};
  ScrollyAboutBox credits;
  credits.awakeFromNib();
  bool done = false, confirmed = false;
  FramePacer pacer;

  while (!done) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      ImGui_ImplSDL2_ProcessEvent(&event);
      if (event.type == SDL_QUIT ||
          (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE &&
           event.window.windowID == SDL_GetWindowID(window)))
        done = true;
    }
    ImGui_ImplOpenGL2_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    ImGui::Begin("settings", nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoCollapse);
    double now = SDL_GetTicks64() / 1000.0;
    if (credits.shown()) {
      ImGui::BeginChild("credits", ImVec2(0, -40), true);
      float position = ImGui::GetScrollY();
      float wanted = credits.scroll(now, position, ImGui::GetScrollMaxY());
      if (wanted != position) ImGui::SetScrollY(wanted);
      ImGui::TextWrapped("%s", credits.text().c_str());
      ImGui::EndChild();
      if (ImGui::Button("OK", ImVec2(80, 0))) credits.done();
    } else {
      ImGui::Text("%s", localizedString("GameWrapper", "settingsTitle", "Settings"));
      ImGui::Separator();
      ImGui::Combo("Screen resolution", &c.resolution, resolutions, 3);
      ImGui::Checkbox("Play background music", &c.playMusic);
      ImGui::InputText("Lobby server", host, sizeof(host));
      ImGui::InputText("Mod folder", folder, sizeof(folder));
      ImGui::Checkbox("Allow stretched video modes", &c.stretched);
      ImGui::Checkbox("Play in a window", &c.windowed);
      ImGui::Checkbox("Do not show this dialog at start", &c.dontShowDialog);
      ImGui::Separator();
      if (ImGui::Button("Credits", ImVec2(80, 0))) credits.go(now);
      ImGui::SameLine();
      if (ImGui::Button("Cancel", ImVec2(80, 0))) done = true;
      ImGui::SameLine();
      if (ImGui::Button("OK", ImVec2(80, 0))) {
        c.host = host;
        c.modFolder = folder;
        // Stored at once: when that fails the dialog stays open and says why.
        if (dialog.confirm()) {
          confirmed = true;
          done = true;
        }
      }
      if (!dialog.error().empty()) {
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 0.4f, 0.4f, 1.0f));
        ImGui::TextWrapped("%s", dialog.error().c_str());
        ImGui::PopStyleColor();
      }
    }
    ImGui::End();
    ImGui::Render();
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    glViewport(0, 0, w, h);
    glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL2_RenderDrawData(ImGui::GetDrawData());
    SDL_GL_SwapWindow(window);
    pacer.endFrame();
  }
  c.host = host;
  c.modFolder = folder;

  ImGui_ImplOpenGL2_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext(imgui);
  ImGui::SetCurrentContext(previous);
  SDL_GL_MakeCurrent(window, nullptr);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  return confirmed;
}

}  // namespace Hollin

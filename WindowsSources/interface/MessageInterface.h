// The player messages on the interface: the message log panel, the message
// boxes, the properties pop-up and the chat line are kept by the session
// (their lines, choices and answers); the interface routes input to them
// and draws them with the game's fonts and pictures.
//
// InstallInterfaceHooks connects them: the log panel's Update, Draw and new
// lines of the interface root, the message windows in the root's routing and
// drawing and the chat line in CInterface::UpdateChat.
#pragma once

class CImage;
class CMessageWindow;
class CChat;
class CChatShowText;

// Fills the interface's message-log seams (Update, Draw, new lines).
void InstallMessageInterface();

// The log panel of gpLogHistory into the image (the back buffer): the
// darkened strip, the rows, the grey top line and the toggle.
void DrawMessageLog(CImage* image);

// Frees the pictures kept between frames (before the picture cache is
// emptied; the interface root's destructor calls it).
void ReleaseMessagePictures();

// One message window: its framed picture, built with the window tiles and
// its contents, copied to the image where no window in front has drawn.
void DrawMessageWindow(CMessageWindow* window, CImage* image);
// Every message window, front to back.
void DrawMessageWindows(CImage* image);

// The open chat line.
void DrawChat(const CChat* chat, CImage* image);
// The received chat lines, oldest first, below the top of the screen.
void DrawChatShowText(const CChatShowText* lines, CImage* image);

// The player messages on the interface: the message log panel and the chat
// line are kept by the session (their lines and choices); the interface
// routes input to them and draws them with the game's fonts and pictures.
// The message boxes and the properties pop-up are the interface's own
// windows (interface/MessageBoxes.h).
//
// InstallInterfaceHooks connects them: the log panel's toggle button and
// list box (made for each new panel), the pop-up a right click on a log line
// opens, and the chat line in CInterface::UpdateChat.
#pragma once

class CImage;
class CChat;
class CChatShowText;

// Gives every new log panel its toggle button and list box, and lets a log
// line open the properties pop-up of its type.
void InstallMessageInterface();

// The log panel of gpLogHistory into the image (the back buffer): the
// darkened strip, the rows, the grey top line and the toggle.
void DrawMessageLog(CImage* image);

// Frees the log panel's widgets with their pictures (before the picture
// cache is emptied; the interface root's destructor calls it).
void ReleaseMessagePictures();

// The open chat line.
void DrawChat(const CChat* chat, CImage* image);
// The received chat lines, oldest first, below the top of the screen.
void DrawChatShowText(const CChatShowText* lines, CImage* image);

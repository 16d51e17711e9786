// The message boxes that the player-message gateway opens
// (session/MessageHandler.h): one box of the message type's kind.
#pragma once

struct CMessageBoxRequest;

// Opens the box a request asks for.
void OpenMessageBox(const CMessageBoxRequest& request);

// Makes the gateway open its boxes here.
void InstallMessageBoxOpener();

// The in-game console: a text overlay on the upper half of the screen that
// takes typed lines, recalls earlier ones with the arrow keys, and keeps the
// last 200 lines of input and output. While its feedback switch is on, the
// trigger tests and the event checks explain themselves in it.
//
// Output lines are printf formats written by the program (never text from a
// data file or another player; such text goes in as a %s argument); a colour
// code is written into a format as two percent signs and three digits. Every
// formatted line is cut to 1023 bytes.
#pragma once

#include <cstdint>

#include "world/ObjectList.h"

class CFont;
class CImage;
class CGXEvent;

class CConsole : public CGXObj {
public:
    static constexpr int kHistorySize = 200;
    static constexpr int kMaxInput = 100;
    static constexpr int kShownHeight = 300;
    static constexpr int kLineBuffer = 1024;

    CConsole();
    ~CConsole() override;

    // 0 for the toggle (83) and for every event while hidden or not a key;
    // 3 for every key event while shown.
    int Update(CGXEvent* event) override;
    // Draws into the back buffer while shown; answers 0.
    int Draw(int drawType = 0);
    // The same into a given picture (tests draw into their own).
    void DrawInto(CImage* image);

    // Formats a line, stores it as the newest output line and answers the
    // stored copy.
    char* printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // As printf while the feedback switch is on; otherwise nothing.
    void EventFeedBack(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Carries out the input line.
    void ParseInput();

    // Makes the front entry of the history free (the oldest one goes when
    // all 200 are used).
    void GetSpaceInHistory();
    // The recall index's typed line into the input line.
    void RecallInputBuffer();
    // Copies text up to the first '.', CR or LF into a new text (*part,
    // owned by the caller) and answers the position after that end.
    static const char* GetNextStringPart(const char* text, char** part);

    // --- State, read by the tests and the console commands ---------------
    struct Entry {
        int32_t kind = 0;  // 0 typed line, 1 output line
        char* text = nullptr;
    };
    bool IsVisible() const { return visible != 0; }
    int GetHeight() const { return height; }
    const char* GetInput() const { return input; }
    int GetInputLength() const { return inputLength; }
    int GetLineCount() const { return lineCount; }
    int GetTypedCount() const { return typedCount; }
    int GetRecallIndex() const { return recallIndex; }
    // The n-th newest entry (0 the newest), null beyond the used ones.
    const Entry* GetEntry(int n) const { return n >= 0 && n < lineCount ? &history[n] : nullptr; }
    void SetFeedback(bool on) { feedback = on ? 1 : 0; }
    bool IsFeedbackOn() const { return feedback != 0; }

private:
    void StoreLine(int kind, const char* text);
    void KeyPressed(int code);
    void CopyTypedLine(int number);
    void DrawCursor(CImage* image, int x);
    void DrawBackGround(CImage* image);

    int32_t visible = 0;
    int32_t height = 0;
    int32_t inputLength = 0;
    char input[104] = {};
    int32_t blink = 0;
    CFont* font = nullptr;
    int32_t feedback = 0;
    Entry history[kHistorySize];
    int32_t lineCount = 0;
    int32_t typedCount = 0;
    int32_t recallIndex = 0;
};

// The one console; made by each game's start (a new game replaces the old
// one), deleted at shutdown. Null before the first game and in headless runs
// that make none.
extern CConsole* gpConsole;

// The game's start makes a new console (replacing the old one); the
// interface hands it input through its console receiver.
void CreateConsole();
// The event checks' feedback lines (events/EventFeedback.h) go to gpConsole
// while its switch is on.
void InstallConsoleFeedback();
void DestroyConsole();
// gpConsole's Update, for the interface's console receiver.
int ConsoleUpdate(CGXEvent* event);
// gpConsole's Draw, for the frame tick; nothing without a console.
void DrawConsole();

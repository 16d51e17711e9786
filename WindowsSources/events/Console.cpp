/*
 * Keeps the overlay's input line and its history, turns key events into edits, recalls or a run of
 * the line, and paints both. Events enter through ConsoleUpdate and reach KeyPressed only while
 * the overlay is visible; Return hands the line to ParseInput, whose answers come back through
 * printf. Typed and output lines share one array with the newest at index 0, and typedCount must
 * match its entries of kind 0, because it bounds the recall. The functions at the end work on
 * gpConsole and, apart from CreateConsole, do nothing harmful when it is null.
 */
#include "events/Console.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Elements/Logging.h"
#include "events/EventFeedback.h"
#include "graphics/Font.h"
#include "graphics/ImageBase.h"
#include "graphics/Video.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"

HX_FILE_LOGGER(consoleLog);

CConsole* gpConsole = nullptr;

namespace {

constexpr const char* kFontFile = "GFX/fonts/garamond14.bmp";
constexpr int kKeyUp = 1, kKeyDown = 2, kBackspace = 8, kReturn = 13;
constexpr uint16_t kCursorColour = 0xF81F;

char* CopyOf(const char* text)
{
    const size_t n = std::strlen(text);
    char* copy = new char[n + 1];
    std::memcpy(copy, text, n + 1);
    return copy;
}

// Typed characters the console keeps: letters, digits and a few signs, so
// a typed line can never hold a colour code or a format directive.
bool Accepted(int code)
{
    if (code < 0 || code > 255)
        return false;
    if (std::isalnum(code))
        return true;
    // strchr also finds the terminating zero of its string, so code 0 has to be ruled out
    // separately.
    return std::strchr(" ()*+,-./", code) != nullptr && code != 0;
}

}  // namespace

CConsole::CConsole() : CGXObj("console")
{
    font = gpFontDB ? gpFontDB->GetFont(kFontFile) : nullptr;
}

CConsole::~CConsole()
{
    for (int i = 0; i < lineCount; ++i)
        delete[] history[i].text;
    if (gpConsole == this)
        gpConsole = nullptr;
}

void CConsole::GetSpaceInHistory()
{
    if (lineCount < kHistorySize) {
        ++lineCount;
    } else {
        Entry& oldest = history[kHistorySize - 1];
        delete[] oldest.text;
        oldest.text = nullptr;
        if (oldest.kind == 0)
            --typedCount;
    }
    // Entries move one place back by plain copy, last one first, so nothing is overwritten before
    // it has moved. Afterwards entries 0 and 1 hold the same text pointer, and clearing entry 0
    // leaves each text with one owner.
    for (int i = lineCount - 1; i > 0; --i)
        history[i] = history[i - 1];
    history[0] = Entry{};
}

void CConsole::StoreLine(int kind, const char* text)
{
    GetSpaceInHistory();
    history[0].kind = kind;
    history[0].text = CopyOf(text);
    if (kind == 0)
        ++typedCount;
}

char* CConsole::printf(const char* format, ...)
{
    char buffer[kLineBuffer];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    StoreLine(1, buffer);
    // The history owns this text: it stays valid until enough newer lines push the entry out, and
    // the caller must not delete it.
    return history[0].text;
}

void CConsole::EventFeedBack(const char* format, ...)
{
    if (!feedback)
        return;
    char buffer[kLineBuffer];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    StoreLine(1, buffer);
}

// Counts typed lines from the newest, starting at 1, and skips output lines. With the history
// output, "b", output, "a", number 2 gives "a". When there is no such line the input is left
// alone.
void CConsole::CopyTypedLine(int number)
{
    int seen = 0;
    for (int i = 0; i < lineCount; ++i) {
        if (history[i].kind != 0)
            continue;
        if (++seen == number) {
            std::snprintf(input, sizeof input, "%.100s", history[i].text ? history[i].text : "");
            inputLength = static_cast<int32_t>(std::strlen(input));
            return;
        }
    }
}

void CConsole::RecallInputBuffer()
{
    // No earlier line is recalled: the input stays as it is.
    if (recallIndex >= 1)
        CopyTypedLine(recallIndex);
}

const char* CConsole::GetNextStringPart(const char* text, char** part)
{
    size_t n = std::strcspn(text, ".\r\n");
    char* copy = new char[n + 1];
    std::memcpy(copy, text, n);
    copy[n] = 0;
    *part = copy;
    // A found delimiter is stepped over, while at the end of the text the answer points at the
    // terminator. "ab.cd" gives the part "ab" and answers "cd".
    return text[n] ? text + n + 1 : text + n;
}

void CConsole::KeyPressed(int code)
{
    switch (code) {
    case kKeyUp:
        if (typedCount > 0 && recallIndex < typedCount) {
            ++recallIndex;
            CopyTypedLine(recallIndex);
        }
        return;
    case kKeyDown:
        // Stops at 1, the newest typed line; only Return sets the index back to 0.
        if (recallIndex >= 2) {
            --recallIndex;
            CopyTypedLine(recallIndex);
        }
        return;
    case kBackspace:
        if (inputLength > 0)
            input[--inputLength] = 0;
        return;
    case kReturn: {
        // Kept for the log: the command clears or replaces the line.
        char typed[sizeof input];
        std::snprintf(typed, sizeof typed, "%s", input);
        ParseInput();
        consoleLog.info("the console ran the line \"%s\"", typed);
        // A command may have replaced this console (load makes a new game).
        if (gpConsole != this && gpConsole)
            return;
        input[0] = 0;
        inputLength = 0;
        recallIndex = 0;
        return;
    }
    default:
        if (inputLength >= kMaxInput || !Accepted(code))
            return;
        input[inputLength++] = static_cast<char>(code);
        input[inputLength] = 0;
        return;
    }
}

int CConsole::Update(CGXEvent* event)
{
    if (!event)
        return 0;
    const int type = event->GetType();
    if (type == _CGXEVT_TOGGLE_CONSOLE_) {
        visible = visible ? 0 : 1;
        height = kShownHeight;
        consoleLog.info(visible ? "the console is shown" : "the console is hidden");
        return 0;
    }
    if (!visible) {
        height = 0;
        return 0;
    }
    if (type != _CGXEVT_KEYUP_)
        return 0;
    // The cast is valid only because the type was checked to be a key event just above.
    KeyPressed(static_cast<CGXInputEvent*>(event)->GetData()->key);
    return 3;
}

void CConsole::DrawBackGround(CImage* image)
{
    CRect shade(0, 0, image->GetWidth() / 2, kShownHeight);
    image->HalfIntensity(&shade);
}

void CConsole::DrawCursor(CImage* image, int x)
{
    if (image->GetBytesPerPixel() != 2)
        return;
    unsigned char* p = image->Lock();
    if (!p)
        return;
    for (int y = 292; y < 300 && y < image->GetHeight(); ++y) {
        // The pitch counts bytes, so the row is found on the byte pointer before it is treated as
        // 16-bit pixels.
        auto* row = reinterpret_cast<uint16_t*>(p + static_cast<ptrdiff_t>(y) * image->GetPitch());
        for (int i = x; i < x + 8 && i < image->GetWidth(); ++i)
            if (i >= 0)
                row[i] = kCursorColour;
    }
    image->Unlock();
}

void CConsole::DrawInto(CImage* image)
{
    if (height != kShownHeight || !image)
        return;
    DrawBackGround(image);
    int end = 0;
    if (font) {
        const int h = font->GetCellHeight();
        char line[kLineBuffer];
        std::snprintf(line, sizeof line, "%%070%s", input);
        end = font->Print(line, 0, kShownHeight - h, image, 0xFFFF);
        for (int k = 1; k <= lineCount && h > 0 && kShownHeight - k * h > h; ++k)
            if (const char* text = history[k - 1].text)
                font->Print(text, 0, kShownHeight - (k + 1) * h, image, 0xFFFF);
    }
    ++blink;
    // Bit 2 of the counter is set for four draws out of every eight, which makes the cursor blink.
    if (blink & 4)
        DrawCursor(image, end);
}

int CConsole::Draw(int)
{
    DrawInto(CVideo::pBackBuffer);
    return 0;
}

void CreateConsole()
{
    // The old console's destructor clears gpConsole, so the pointer is null, not dangling, while
    // the new one is built.
    delete gpConsole;
    gpConsole = new CConsole;
}

void DestroyConsole()
{
    delete gpConsole;
    gpConsole = nullptr;
}

int ConsoleUpdate(CGXEvent* event) { return gpConsole ? gpConsole->Update(event) : 0; }

void DrawConsole()
{
    if (gpConsole)
        gpConsole->Draw();
}

void InstallConsoleFeedback()
{
    // Both hooks look up gpConsole at each call, so they follow a replaced console without being
    // installed again.
    gEventFeedback.IsOn = [] { return gpConsole && gpConsole->IsFeedbackOn(); };
    gEventFeedback.Line = [](const char* line) {
        if (gpConsole && gpConsole->IsFeedbackOn())
            gpConsole->printf("%s", line);
    };
}

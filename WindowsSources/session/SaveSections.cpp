/*
 * Keeps one ordered list of sections for the process. RegisterSaveSection() fills it,
 * WriteSaveSections() walks it to call the writers, and InstallSaveSectionReaders() walks it to
 * call the reader installers. WriteTopLevel() puts out a single keyed object.
 */
#include "session/SaveSections.h"

#include <string>
#include <vector>

#include "foundation/Lexer.h"
#include "foundation/Parser.h"
#include "foundation/Script.h"

namespace {

struct Section {
    std::string name;
    SaveSectionWriter write;
    void (*installReader)();
};

std::vector<Section>& Sections()
{
    // Built on first use, so a registration made during static initialisation finds a constructed
    // list.
    static std::vector<Section> sections;
    return sections;
}

}  // namespace

void RegisterSaveSection(const char* name, SaveSectionWriter write, void (*installReader)())
{
    const std::string key = name ? name : "";
    for (Section& s : Sections()) {
        if (s.name == key) {
            s.write = write;
            s.installReader = installReader;
            return;
        }
    }
    Sections().push_back({key, write, installReader});
}

void ClearSaveSections() { Sections().clear(); }

int SaveSectionCount() { return static_cast<int>(Sections().size()); }

const char* SaveSectionName(int index)
{
    // The pointer belongs to the stored entry, so registering or clearing sections can invalidate
    // it.
    return index >= 0 && index < SaveSectionCount() ? Sections()[index].name.c_str() : nullptr;
}

int WriteSaveSections(CGXParser& writer)
{
    for (const Section& s : Sections()) {
        // A section without a writer is passed over and does not count as a failure.
        if (!s.write)
            continue;
        if (int r = s.write(writer); r != 0)
            return r;
    }
    return 0;
}

void InstallSaveSectionReaders()
{
    for (const Section& s : Sections())
        if (s.installReader)
            s.installReader();
}

void WriteLineEnds(CGXParser& writer, int lineEnds)
{
    CToken lineEnd;
    lineEnd.Init(TOK_LINEBREAK, writer.GetTokenString(TOK_LINEBREAK));
    writer.WriteMany(lineEnd, lineEnds);
}

int WriteTopLevel(CGXParser& writer, int key, CLScript* tree, int lineEnds)
{
    WriteLineEnds(writer, lineEnds);
    auto* symbol = new CLSymbol(static_cast<CGXTokenType>(key), tree);
    // The reference held during the write is given back below whether or not Write() succeeded, so
    // the result is kept in `r` first.
    symbol->AddRef();
    int r = symbol->Write(writer, 0);
    CLScript::Release(symbol);
    return r;
}

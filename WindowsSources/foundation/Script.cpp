/*
 * Copies, edits and prints the reference-counted node tree. Printing is recursive: a symbol writes
 * its identifier, an equals sign and its value, a list writes braces round its elements, and
 * leaves hand their text to the writer; a non-zero code stops the walk and is passed up unchanged.
 * Constructors take references and destructors give them back, so dropping the last holder of a
 * root also frees whatever only that root held. Set copies a value into an existing node, while
 * the bound nodes pass it on to a variable they merely point at.
 */
#include "foundation/Script.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/countrydb.h"
#include "foundation/GXID.h"
#include "foundation/History.h"
#include "foundation/Parser.h"
#include "foundation/Token.h"

namespace {

// The result comes from new[] and belongs to the caller, who must delete[] it. Null becomes an
// empty text, so the nodes storing it need no null check.
char* DupText(const char* text)
{
    if (!text)
        text = "";
    size_t n = strlen(text);
    char* copy = new char[n + 1];
    memcpy(copy, text, n + 1);
    return copy;
}

// One token of fixed text (punctuation, keyword, line end, indent, blank).
int WriteFixed(CGXParser& writer, int type)
{
    const char* text = writer.GetTokenString(type);
    // A token type for which the writer has no text fails with -2 instead of leaving a silent gap
    // in the output.
    if (!text)
        return -2;
    CToken token;
    token.Init(static_cast<CGXTokenType>(type), text);
    return writer.Write(token);
}

// A bare text followed by one blank ("%s ").
int WriteWord(CGXParser& writer, const char* text)
{
    CToken token;
    token.Init(TOK_NONE, text);
    return writer.Write(token);
}

// A holder takes a node that may be null.
void Hold(CLScript* node)
{
    if (node)
        node->AddRef();
}

// "left = right", each side written where there is one.
int WriteEquation(CGXParser& writer, int indent, CLScript* left, CLScript* right)
{
    int r;
    if (left && (r = left->Write(writer, indent)) != 0)
        return r;
    if ((r = WriteFixed(writer, TOK_EQUALS)) != 0)
        return r;
    // Without a value the output ends after the equals sign, and that still counts as success.
    return right ? right->Write(writer, indent) : 0;
}

} // namespace

// --- CLScript ---------------------------------------------------------------

void CLScript::Release(CLScript* node)
{
    if (!node)
        return;
    // A fresh node that no holder took has count 0, so releasing it gives -1 and deletes it too; a
    // test for exactly 0 would leak it.
    if (--node->m_nRefCount <= 0)
        delete node;
}

const char* CLScript::GetName()
{
    CLIdentifier* id = GetIdentifier();
    return id ? id->GetName() : nullptr;
}

CGXID CLScript::GetID() { return NOID; }

int CLScript::Write(CGXParser&, int) { return 0; }

CLScript* CLScript::Copy() { return new CLScript(m_nKind); }

// --- Lists ------------------------------------------------------------------

CLSList::CLSList(CLSList* other) : CLList(kCLList)
{
    if (!other)
        return;
    // The copy is shallow: both lists share the same nodes, so a later Set on an element shows in
    // both.
    for (CLScript* node : static_cast<CList<CLScript*>&>(*other))
        Append(node);
}

CLSList::~CLSList() { DestroyAll(); }

int CLSList::Append(CLScript* node)
{
    if (!node)
        return 0;
    node->AddRef();
    CList<CLScript*>::Append(node);
    return 1;
}

int CLSList::Delete(CLScript* node)
{
    // An element already deleted from a locked list is no longer there.
    Iterator it = Find(node);
    while (!it.IsEnd() && it.IsMarked())
        it = FindNext(it.Next(), node);
    if (it.IsEnd())
        return 0;
    // A node appended twice holds two references, and one call takes away one position and one
    // reference.
    Remove(it);
    // On a locked list the node stays, marked, for the walk in progress; its
    // reference goes when Unlock purges it.
    if (!IsLocked())
        Release(node);
    return 1;
}

void CLSList::Unlock()
{
    // The marked nodes must be gathered before the base Unlock purges their positions, since
    // afterwards nothing here would still know which references to drop.
    std::vector<CLScript*> deleted;
    for (Iterator it = Begin(); !it.IsEnd(); it = it.Next())
        if (it.IsMarked())
            deleted.push_back(*it);
    CList<CLScript*>::Unlock();
    for (CLScript* node : deleted)
        Release(node);
}

void CLSList::ForEach(CLSList* statements)
{
    if (!statements)
        return;
    // Elements form the outer loop: with 3 elements and 2 statements, both statements run on the
    // first element's object before the second is reached, 6 calls in all. The object may be null
    // and is passed on as it is.
    for (CLScript* element : static_cast<CList<CLScript*>&>(*this)) {
        CLObject* object = element->GetObjectA();
        for (CLScript* statement : static_cast<CList<CLScript*>&>(*statements))
            statement->Execute(object);
    }
}

void CLSList::Merge(CLScript* other)
{
    if (!other)
        return;
    // A list cannot take its own elements: the walk would never end.
    if (other == static_cast<CLScript*>(this)) {
        mydebug("a script list cannot be merged into itself\n");
        return;
    }
    // Both tests are needed: CLFloatList also has the list kind but has no node list to give, so
    // it is appended whole.
    if (other->GetKind() != kCLList || !other->GetSList()) {
        Append(other);
        return;
    }
    CLSList* list = other->GetSList();
    // This temporary reference decides the fate of the source: a fresh list goes from 0 to 1 and
    // is deleted by the Release below, while one held elsewhere survives, emptied.
    list->AddRef();
    // The elements move over with the references they already have.
    for (CLScript* node : static_cast<CList<CLScript*>&>(*list))
        CList<CLScript*>::Append(node);
    // The base RemoveAll drops the positions without releasing the nodes. DestroyAll here would
    // give back references that this list now owns.
    list->CList<CLScript*>::RemoveAll();
    Release(list);
}

void CLSList::DestroyAll()
{
    // Detach the whole chain first (whatever the lock), then let the
    // elements go: releasing one may not touch this list.
    std::vector<CLScript*> elements;
    elements.reserve(static_cast<size_t>(GetSize()));
    for (CLScript* node : static_cast<CList<CLScript*>&>(*this))
        elements.push_back(node);
    CList<CLScript*>::RemoveAll();
    for (CLScript* node : elements)
        Release(node);
}

CLScript* CLSList::Copy() { return new CLSList(this); }

int CLSList::Write(CGXParser& writer, int indent)
{
    int r = WriteFixed(writer, TOK_LBRACE);
    if (r)
        return r;
    Iterator first = Begin();
    // Only outer lists of more than three elements, led by a non-literal, get a line per element.
    // Four symbols at indent 0 are spread out, three stay on one line, and a list at indent 3
    // stays on one line whatever its size. Lists are literals themselves, so a list of lists is
    // also kept on one line.
    bool severalLines = indent <= 2 && GetSize() > 3 && !first.IsEnd() && !(*first)->IsLiteral();
    if (severalLines) {
        if ((r = WriteFixed(writer, TOK_LINEBREAK)) != 0)
            return r;
        CToken tab;
        tab.Init(TOK_INDENT, writer.GetTokenString(TOK_INDENT));
        if ((r = writer.WriteMany(tab, indent + 1)) != 0)
            return r;
    }
    for (CLScript* node : static_cast<CList<CLScript*>&>(*this)) {
        // Depth grows only here: a symbol passes its indent unchanged to its value, so a list
        // inside a top-level list is written at indent 1 and one inside that at 2.
        if ((r = node->Write(writer, indent + 1)) != 0)
            return r;
        if (severalLines) {
            if ((r = WriteFixed(writer, TOK_LINEBREAK)) != 0)
                return r;
            // The indent follows the last element as well, so the closing brace stands at the
            // elements' depth, not at that of the opening line.
            CToken tab;
            tab.Init(TOK_INDENT, writer.GetTokenString(TOK_INDENT));
            if ((r = writer.WriteMany(tab, indent + 1)) != 0)
                return r;
        }
    }
    return WriteFixed(writer, TOK_RBRACE);
}

int CLStatementList::Append(CLScript* node)
{
    if (!node)
        return 0;
    if (node->IsStatement() || node->IsLiteral() || node->IsDeclaration()) {
        // A list passes the test above because it is a literal. CLFloatList has the list kind but
        // a null GetSList, so it goes in as a single node.
        CLSList* list = node->GetKind() == kCLList ? node->GetSList() : nullptr;
        if (!list)
            return CLSList::Append(node);
        // A list is flattened into its elements.
        list->AddRef();
        for (CLScript* element : static_cast<CList<CLScript*>&>(*list))
            CLSList::Append(element);
        // A fresh list is deleted here, but its elements live on, because the loop gave each a
        // reference from this list.
        Release(list);
        return 1;
    }
    return 0;
}

int CLStatementList::Delete(CLScript* node)
{
    Iterator it = Find(node);
    if (it.IsEnd())
        return 0;
    Remove(it);
    return 1;
}

CLScript* CLStatementList::Copy()
{
    CLStatementList* copy = new CLStatementList;
    // The qualified call skips the filter and flattening of this class's own Append, so the copy
    // has the same elements in the same order.
    for (CLScript* node : static_cast<CList<CLScript*>&>(*this))
        copy->CLSList::Append(node);
    copy->m_nInterrupted = m_nInterrupted;
    return copy;
}

// --- Identifiers and ids ----------------------------------------------------

CLIdentifier::CLIdentifier(CGXTokenType type)
    : CLLiteral(kCLIdentifier), m_nTokenType(type), m_pName(DupText("identifier"))
{
}

CLIdentifier::CLIdentifier(const char* text) : CLLiteral(kCLIdentifier), m_nTokenType(0), m_pName(DupText(text))
{
}

CLIdentifier::~CLIdentifier() { delete[] m_pName; }

int CLIdentifier::Write(CGXParser& writer, int)
{
    // Type 0 means the stored name is the text to print. Otherwise the name is just the fixed word
    // "identifier", and the printed text is looked up by type.
    if (m_nTokenType == 0)
        return WriteWord(writer, m_pName);
    return WriteFixed(writer, m_nTokenType);
}

CLScript* CLIdentifier::Copy()
{
    if (m_nTokenType == 0)
        return new CLIdentifier(m_pName);
    return new CLIdentifier(static_cast<CGXTokenType>(m_nTokenType));
}

CLID::CLID(const CGXID& id) : CLIdentifier(TOK_ID), m_nType(id.type), m_nNumber(id.number) {}

CLID::CLID(uint16_t type, uint32_t number) : CLIdentifier(TOK_ID), m_nType(type), m_nNumber(number) {}

CGXID CLID::GetID() { return CGXID(m_nType, m_nNumber); }

int CLID::Set(CLScript* other)
{
    CGXID id = other ? other->GetID() : NOID;
    m_nType = id.type;
    m_nNumber = id.number;
    return 1;
}

int CLID::Write(CGXParser& writer, int)
{
    // A country is written as its bare tag, without braces; other ids take the block form, for
    // example type 4 and number 12 give { type = 4 id = 12 }.
    if (m_nType == kIdTypeCountry)
        return WriteWord(writer, CCountryDB::IDToTag(static_cast<int>(m_nNumber)));
    int r;
    char number[16];
    if ((r = WriteFixed(writer, TOK_LBRACE)) != 0 || (r = WriteFixed(writer, TOK_TYPE)) != 0 ||
        (r = WriteFixed(writer, TOK_EQUALS)) != 0 || (r = writer.Write(CToken(static_cast<int>(m_nType)))) != 0 ||
        (r = WriteFixed(writer, TOK_ID)) != 0 || (r = WriteFixed(writer, TOK_EQUALS)) != 0)
        return r;
    // "%d": numbers of 2^31 and more print negative, as the readers of old
    // files expect.
    snprintf(number, sizeof number, "%d", static_cast<int32_t>(m_nNumber));
    if ((r = WriteWord(writer, number)) != 0)
        return r;
    return WriteFixed(writer, TOK_RBRACE);
}

CLScript* CLID::Copy() { return new CLID(m_nType, m_nNumber); }

CLBID::CLBID(CGXID* bound) : CLIdentifier(TOK_ID), m_pBound(bound) {}

CGXID CLBID::GetID() { return m_pBound ? *m_pBound : NOID; }

int CLBID::Set(CLScript* other)
{
    // The write goes straight to the bound variable, which must outlive this node; a null source
    // stores NOID.
    if (m_pBound)
        *m_pBound = other ? other->GetID() : NOID;
    return 1;
}

// The copy is bound to the same variable, so setting either one changes what both report.
CLScript* CLBID::Copy() { return new CLBID(m_pBound); }

// --- Values -----------------------------------------------------------------

int CLInteger::Set(CLScript* other)
{
    // There is no conversion between value kinds: a CLFloat does not override GetInteger, so
    // setting from one stores 0, not its rounded value.
    m_nValue = other ? other->GetInteger() : 0;
    return 1;
}

int CLInteger::Write(CGXParser& writer, int) { return writer.Write(CToken(static_cast<int>(m_nValue))); }

int CLFloat::Set(CLScript* other)
{
    m_fValue = other ? other->GetFloat() : 0.0f;
    return 1;
}

int CLFloat::Write(CGXParser& writer, int) { return writer.Write(CToken(m_fValue)); }

int CLFloatList::Write(CGXParser& writer, int)
{
    // A list of literals is always written on one line: "{ ", each value
    // and a blank, "} ", as tokens print them; laid out here and written a
    // few kilobytes at a time (a graph's line holds hundreds).
    char text[8192];
    constexpr size_t kRoom = 64;  // the longest value, its blank and "} "
    size_t used = 0;
    text[used++] = '{';
    text[used++] = ' ';
    for (float v : m_values) {
        // The buffer is flushed once more than 8128 of its 8192 bytes are used. Checking before
        // each value also leaves room for the closing brace after the loop.
        if (sizeof text - used < kRoom) {
            if (const int r = writer.WriteText(text, used))
                return r;
            used = 0;
        }
        used += static_cast<size_t>(CToken::FormatFloat(v, text + used, sizeof text - used));
        text[used++] = ' ';
    }
    text[used++] = '}';
    text[used++] = ' ';
    return writer.WriteText(text, used);
}

int CLBool::Set(CLScript* other)
{
    // Only a node that overrides GetBool can give true; a CLInteger of 1 answers 0 and so stores
    // false.
    m_bValue = (other && other->GetBool()) ? 1 : 0;
    return 1;
}

int CLBool::Write(CGXParser& writer, int) { return writer.Write(CToken(m_bValue != 0)); }

CLString::CLString(const char* text) : CLLiteral(kCLString), m_pText(DupText(text)) {}

CLString::~CLString() { delete[] m_pText; }

void CLString::SetString(const char* text)
{
    // The copy comes before the delete because text may be this node's own buffer, as when Set is
    // given the node itself.
    char* copy = DupText(text);
    delete[] m_pText;
    m_pText = copy;
}

int CLString::Set(CLScript* other)
{
    SetString(other ? other->GetString() : "");
    return 1;
}

int CLString::Write(CGXParser& writer, int)
{
    // The syntax has no escapes: a '"' inside would end the string early and
    // leave the rest of the file unreadable, so it is written as '\''.
    CToken text;
    text.Init(TOK_STRING, m_pText);
    for (char* p = text.text; *p; ++p)
        if (*p == '"')
            *p = '\'';
    int r;
    if ((r = WriteFixed(writer, TOK_QUOTE)) != 0 || (r = writer.Write(text)) != 0 ||
        (r = WriteFixed(writer, TOK_QUOTE)) != 0)
        return r;
    return WriteFixed(writer, TOK_BLANK);
}

const char* CLBString::GetString() { return (m_ppBound && *m_ppBound) ? *m_ppBound : ""; }

void CLBString::SetString(const char* text)
{
    if (!m_ppBound)
        return;
    // As in CLString, the new text is made before the old one is freed. The old pointer must be
    // null or come from new[].
    char* copy = DupText(text);
    delete[] *m_ppBound;
    *m_ppBound = copy;
}

int CLBString::Set(CLScript* other)
{
    SetString(other ? other->GetString() : "");
    return 1;
}

void CLBString2::SetString(const char* text)
{
    if (!m_pBuffer || m_nSize <= 0)
        return;
    if (!text)
        text = "";
    size_t n = strlen(text);
    // One byte is kept for the terminator: with a size of 4, "abcdef" is stored as "abc".
    if (n > static_cast<size_t>(m_nSize - 1))
        n = static_cast<size_t>(m_nSize - 1);
    // The source may overlap the buffer, since GetString hands out the buffer itself, so memcpy
    // would not do.
    memmove(m_pBuffer, text, n);
    m_pBuffer[n] = 0;
}

int CLBString2::Set(CLScript* other)
{
    SetString(other ? other->GetString() : "");
    return 1;
}

// --- Symbols and statements -------------------------------------------------

CLSymbol::CLSymbol(CGXTokenType type, CLScript* value)
    : CLScript(kCLBase), m_pIdentifier(new CLIdentifier(type)), m_pValue(value)
{
    // The new identifier starts at count 0; this reference is the one the destructor gives back.
    m_pIdentifier->AddRef();
    Hold(m_pValue);
}

CLSymbol::CLSymbol(CLIdentifier* identifier, CLScript* value, int32_t kind)
    : CLScript(kind), m_pIdentifier(identifier), m_pValue(value)
{
    Hold(m_pIdentifier);
    Hold(m_pValue);
}

CLSymbol::~CLSymbol()
{
    Release(m_pIdentifier);
    Release(m_pValue);
}

int CLSymbol::GetTag() { return m_pIdentifier ? m_pIdentifier->GetTag() : 0; }

const char* CLSymbol::GetName() { return m_pIdentifier ? m_pIdentifier->GetName() : nullptr; }

CLScript* CLSymbol::SetValue(CLScript* value)
{
    // A value node that accepts the Set keeps its identity and only takes over the content, so
    // other holders of it see the change and the passed node is not held. Nodes with the base Set,
    // such as lists, answer 0 and are replaced below.
    if (m_pValue && m_pValue->Set(value))
        return m_pValue;
    // Taking the new value before releasing the old one matters when both are the same node, which
    // could otherwise be deleted in between.
    Hold(value);
    Release(m_pValue);
    m_pValue = value;
    return value;
}

int CLSymbol::Write(CGXParser& writer, int indent) { return WriteEquation(writer, indent, m_pIdentifier, m_pValue); }

CLScript* CLSymbol::Copy()
{
    // The cast relies on each identifier class returning an identifier from Copy; a new subclass
    // must keep to that.
    CLIdentifier* id = m_pIdentifier ? static_cast<CLIdentifier*>(m_pIdentifier->Copy()) : nullptr;
    // How deep this goes depends on the value: a number is duplicated, but a copied list still
    // shares its elements with the original.
    CLScript* value = m_pValue ? m_pValue->Copy() : nullptr;
    return new CLSymbol(id, value, kCLCopiedSymbol);
}

CLScript* CLSymbol::Eval(CLObject* object)
{
    // The value is evaluated for its effects only; its result is dropped and the symbol itself is
    // the answer.
    if (m_pValue)
        m_pValue->Eval(object);
    return this;
}

CLBinaryOperation::CLBinaryOperation(CLScript* left, CLScript* right, int32_t kind)
    : CLStatement(kind), m_pLeft(left), m_pRight(right)
{
    // Either operand may be null; Hold and Release both ignore it.
    Hold(m_pLeft);
    Hold(m_pRight);
}

CLBinaryOperation::~CLBinaryOperation()
{
    Release(m_pLeft);
    Release(m_pRight);
}

// Printed just like a symbol, except that the left side may be any node and is left out when null.
int CLAssignment::Write(CGXParser& writer, int indent) { return WriteEquation(writer, indent, m_pLeft, m_pRight); }

// The script tree: what every saved object turns its state into before it is
// printed in the shared script syntax.
//
// Each saved class builds a small tree in its GetScript (one symbol,
// key = value, per field, collected in a list); the writer wraps it in a
// top-level symbol and asks the root to write itself. The tree is only ever
// written: reading goes straight from tokens into the objects (CGXParser).
//
// Ownership is by reference counting. A holder (list element, a symbol's
// identifier or value, an operand) adds one to the count of the node it
// takes; Release subtracts one and deletes the node when the count drops to
// 0 or below. A freshly made node has count 0 until its first holder takes it.
//
//   CLSList* list = new CLSList;
//   list->Append(new CLSymbol(TOK_CAPITAL, new CLInteger(1)));
//   CLSymbol top(TOK_COUNTRY, list);        // takes the list
//   top.Write(writer, 0);                   // "country = { capital = 1 } "
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/Keywords.h"
#include "foundation/List.h"

class CGXParser;
struct CGXID;
class CLObject;
class CLLiteral;
class CLList;
class CLSList;
class CLIdentifier;
class CLSymbol;
class CLStatement;

// Node kinds (only the list code is tested by the game).
enum CLScriptKind : int32_t {
    kCLBase = 0,
    kCLList = 2,
    kCLInteger = 4,
    kCLFloat = 5,
    kCLBool = 6,
    kCLString = 7,
    kCLIdentifier = 10,
    kCLCopiedSymbol = 13,
    kCLAssignment = 15,
};

class CLScript {
public:
    CLScript() { ++s_nLiveNodes; }
    explicit CLScript(int32_t kind) : m_nKind(kind) { ++s_nLiveNodes; }
    CLScript(const CLScript&) = delete;
    CLScript& operator=(const CLScript&) = delete;
    virtual ~CLScript() { --s_nLiveNodes; }

    virtual int GetTag() { return 0; }
    virtual int GetInteger() { return 0; }
    virtual float GetFloat() { return 0.0f; }
    virtual int GetBool() { return 0; }
    virtual const char* GetString() { return ""; }
    virtual CLList* GetList() { return nullptr; }
    virtual CLSList* GetSList() { return nullptr; }
    virtual CLScript* GetQuote() { return nullptr; }
    virtual CLIdentifier* GetIdentifier() { return nullptr; }
    virtual const char* GetName();
    virtual CGXID GetID();
    virtual CLObject* GetObjectA() { return nullptr; }
    virtual void* GetBPtr() { return nullptr; }
    virtual CLScript* GetValue() { return this; }
    virtual CLScript* SetValue(CLScript*) { return nullptr; }
    virtual int Set(CLScript*) { return 0; }
    virtual int IsBuiltIn() { return 0; }
    virtual int IsLiteral() { return 0; }
    virtual int IsSymbol() { return 0; }
    virtual int IsStatement() { return 0; }
    virtual int IsDeclaration() { return 0; }
    virtual int IsInterrupted() { return 0; }
    virtual CLLiteral* GetLiteral() { return nullptr; }
    virtual CLSymbol* GetSymbol() { return nullptr; }
    virtual CLStatement* GetStatement() { return nullptr; }
    virtual CLScript* GetDeclaration() { return nullptr; }
    virtual CLSymbol* LookupSymbol(const char*) { return nullptr; }
    // Prints the node through the writer; 0 on success, else the writer's
    // first failure code (the rest of the subtree is not written).
    virtual int Write(CGXParser& writer, int indent);
    virtual CLScript* Copy();
    virtual CLScript* Eval(CLObject*) { return this; }
    virtual CLScript* Execute(CLObject* object) { return Eval(object); }

    int32_t GetKind() const { return m_nKind; }
    int32_t GetRefCount() const { return m_nRefCount; }

    // A holder takes the node.
    void AddRef() { ++m_nRefCount; }
    // A holder lets the node go; the node is deleted when nobody holds it.
    // A null node is ignored.
    static void Release(CLScript* node);

    // Empty hooks of the game's set-up and teardown.
    static void InitParseTime() {}
    static void InitRunTime() {}
    static void Cleanup() {}

    // Nodes alive right now (all classes); tests use it to find leaks.
    static int32_t LiveNodes() { return s_nLiveNodes; }

protected:
    int32_t m_nKind = kCLBase;
    int32_t m_nRefCount = 0;

private:
    static inline int32_t s_nLiveNodes = 0;
};

class CLLiteral : public CLScript {
public:
    explicit CLLiteral(int32_t kind) : CLScript(kind) {}
    int IsLiteral() override { return 1; }
    CLLiteral* GetLiteral() override { return this; }
    CLScript* Copy() override = 0;
};

// The list interface. Its element operations share their signatures with
// CList<CLScript*>, so the one list class below answers both.
class CLList : public CLLiteral {
public:
    explicit CLList(int32_t kind) : CLLiteral(kind) {}
    CLList* GetList() override { return this; }
    virtual CLList* GetStatementList() { return nullptr; }
    virtual int Append(CLScript* node) = 0;
    virtual int GetSize() const = 0;
    virtual int Delete(CLScript* node) = 0;
    virtual bool Contains(CLScript* node) const = 0;
    virtual void ForEach(CLSList* statements) = 0;
};

// A list of nodes in order. It holds one reference to each element.
class CLSList : public CLList, public CList<CLScript*> {
public:
    CLSList() : CLList(kCLList) {}
    // A list holding the same elements as other, in order, one reference each.
    explicit CLSList(CLSList* other);
    ~CLSList() override;

    CLSList* GetSList() override { return this; }
    int Write(CGXParser& writer, int indent) override;
    CLScript* Copy() override;

    // Takes a reference and adds the node at the tail; a null node is not
    // added (answer 0).
    int Append(CLScript* node) override;
    int GetSize() const override { return CList<CLScript*>::GetSize(); }
    // Removes the first occurrence and releases it; 0 when not an element.
    // On a locked list the node is only marked and released by Unlock.
    int Delete(CLScript* node) override;
    // Purges the nodes deleted while the list was locked and releases them.
    void Unlock();
    bool Contains(CLScript* node) const override { return CList<CLScript*>::Contains(node); }
    void ForEach(CLSList* statements) override;
    using CList<CLScript*>::ForEach;

    // Moves another tree into this list: a list's elements are moved over
    // with their references, then the emptied list is released; any other
    // node is appended. The list itself is refused.
    void Merge(CLScript* other);
    // Releases every element and empties the list.
    void DestroyAll();
};

// The list of statements (nothing in the game makes one other than by copy).
class CLStatementList : public CLSList {
public:
    CLStatementList() = default;
    int IsInterrupted() override { return m_nInterrupted > 0; }
    CLList* GetStatementList() override { return this; }
    // Adds statements, literals and declarations; a list is flattened into
    // its elements; any other node is refused with 0.
    int Append(CLScript* node) override;
    // Removes the first occurrence without releasing the node.
    int Delete(CLScript* node) override;
    CLScript* Copy() override;

    int32_t m_nInterrupted = 0;
};

class CLIdentifier : public CLLiteral {
public:
    // A keyword identifier, printed as the keyword's text.
    explicit CLIdentifier(CGXTokenType type);
    // An identifier printed as the given text (token type 0).
    explicit CLIdentifier(const char* text);
    ~CLIdentifier() override;

    int GetTag() override { return m_nTokenType; }
    CLIdentifier* GetIdentifier() override { return this; }
    const char* GetName() override { return m_pName; }
    int Write(CGXParser& writer, int indent) override;
    CLScript* Copy() override;

protected:
    int32_t m_nTokenType;
    char* m_pName;
};

// An id value: "{ type = T id = N }", or the country's tag for a country id.
class CLID : public CLIdentifier {
public:
    explicit CLID(const CGXID& id);
    CLID(uint16_t type, uint32_t number);
    CGXID GetID() override;
    int Set(CLScript* other) override;
    int Write(CGXParser& writer, int indent) override;
    CLScript* Copy() override;

private:
    uint16_t m_nType;
    uint32_t m_nNumber;
};

// An id held by the program (bound); written as nothing.
class CLBID : public CLIdentifier {
public:
    explicit CLBID(CGXID* bound);
    CGXID GetID() override;
    int Set(CLScript* other) override;
    int Write(CGXParser&, int) override { return 0; }
    CLScript* Copy() override;

private:
    CGXID* m_pBound;
};

class CLInteger : public CLLiteral {
public:
    explicit CLInteger(int32_t value) : CLLiteral(kCLInteger), m_nValue(value) {}
    int GetInteger() override { return m_nValue; }
    int Set(CLScript* other) override;
    int Write(CGXParser& writer, int indent) override;
    CLScript* Copy() override { return new CLInteger(m_nValue); }

private:
    int32_t m_nValue;
};

class CLFloat : public CLLiteral {
public:
    explicit CLFloat(float value) : CLLiteral(kCLFloat), m_fValue(value) {}
    float GetFloat() override { return m_fValue; }
    int Set(CLScript* other) override;
    int Write(CGXParser& writer, int indent) override;
    CLScript* Copy() override { return new CLFloat(m_fValue); }

private:
    float m_fValue;
};

// A list of floats written as a list of CLFloat nodes would be
// ("{ 1.000 2.500 } "), without a node for each value: long series (the
// report's graphs) would otherwise make two allocations per value.
class CLFloatList : public CLLiteral {
public:
    explicit CLFloatList(std::vector<float> values) : CLLiteral(kCLList), m_values(std::move(values)) {}
    const std::vector<float>& GetValues() const { return m_values; }
    int Write(CGXParser& writer, int indent) override;
    CLScript* Copy() override { return new CLFloatList(m_values); }

private:
    std::vector<float> m_values;
};

class CLBool : public CLLiteral {
public:
    explicit CLBool(bool value) : CLLiteral(kCLBool), m_bValue(value ? 1 : 0) {}
    int GetBool() override { return m_bValue; }
    int Set(CLScript* other) override;
    int Write(CGXParser& writer, int indent) override;
    CLScript* Copy() override { return new CLBool(m_bValue != 0); }

private:
    int32_t m_bValue;
};

// A text value, written in quotes. The syntax has no escapes, so a '"' in
// the text is written as '\'' to keep the file readable.
class CLString : public CLLiteral {
public:
    explicit CLString(const char* text);
    ~CLString() override;
    const char* GetString() override { return m_pText; }
    int Set(CLScript* other) override;
    int Write(CGXParser& writer, int indent) override;
    CLScript* Copy() override { return new CLString(m_pText); }
    virtual void SetString(const char* text);

private:
    char* m_pText;
};

// A text pointer held by the program (bound); written as nothing. SetString
// frees the bound text and stores a new copy (allocated with new[]).
class CLBString : public CLLiteral {
public:
    explicit CLBString(char** bound) : CLLiteral(kCLString), m_ppBound(bound) {}
    const char* GetString() override;
    int Set(CLScript* other) override;
    int Write(CGXParser&, int) override { return 0; }
    CLScript* Copy() override { return new CLBString(m_ppBound); }
    virtual void SetString(const char* text);

private:
    char** m_ppBound;
};

// A text buffer held by the program (bound); written as nothing. SetString
// copies into the buffer, cut to its size.
class CLBString2 : public CLLiteral {
public:
    CLBString2(char* buffer, int32_t size) : CLLiteral(kCLString), m_pBuffer(buffer), m_nSize(size) {}
    const char* GetString() override { return m_pBuffer ? m_pBuffer : ""; }
    int Set(CLScript* other) override;
    int Write(CGXParser&, int) override { return 0; }
    CLScript* Copy() override { return new CLBString2(m_pBuffer, m_nSize); }
    virtual void SetString(const char* text);

private:
    char* m_pBuffer;
    int32_t m_nSize;
};

// key = value. Takes a reference to its identifier and to its value.
class CLSymbol : public CLScript {
public:
    CLSymbol(CGXTokenType type, CLScript* value);
    CLSymbol(CLIdentifier* identifier, CLScript* value, int32_t kind = kCLBase);
    ~CLSymbol() override;

    int GetTag() override;
    const char* GetName() override;
    CLIdentifier* GetIdentifier() override { return m_pIdentifier; }
    CLScript* GetValue() override { return m_pValue; }
    CLScript* SetValue(CLScript* value) override;
    int IsSymbol() override { return 1; }
    CLSymbol* GetSymbol() override { return this; }
    int Write(CGXParser& writer, int indent) override;
    CLScript* Copy() override;
    CLScript* Eval(CLObject* object) override;

private:
    CLIdentifier* m_pIdentifier;
    CLScript* m_pValue;
};

class CLStatement : public CLScript {
public:
    explicit CLStatement(int32_t kind) : CLScript(kind) {}
    int IsStatement() override { return 1; }
    CLStatement* GetStatement() override { return this; }
    int IsInterrupted() override { return 0; }
};

class CLBinaryOperation : public CLStatement {
public:
    CLBinaryOperation(CLScript* left, CLScript* right, int32_t kind);
    ~CLBinaryOperation() override;
    CLScript* GetLeft() const { return m_pLeft; }
    CLScript* GetRight() const { return m_pRight; }

protected:
    CLScript* m_pLeft;
    CLScript* m_pRight;
};

class CLAssignment : public CLBinaryOperation {
public:
    CLAssignment(CLScript* left, CLScript* right) : CLBinaryOperation(left, right, kCLAssignment) {}
    int Write(CGXParser& writer, int indent) override;
};

// The interface of saved classes: build the tree of the object's state,
// (never used) take a tree back, read the object from the parser.
class CLScripter {
public:
    virtual ~CLScripter() = default;
    virtual CLScript* GetScript() = 0;
    virtual void SetScript(CLScript*) {}
    virtual int ParseFields(CGXParser& parser) = 0;
};

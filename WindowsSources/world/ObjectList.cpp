#include "world/ObjectList.h"

#include <cstring>

namespace {

char* CopyName(const char* text)
{
    if (!text)
        text = "";
    const size_t n = std::strlen(text) + 1;
    char* copy = new char[n];
    std::memcpy(copy, text, n);
    return copy;
}

}  // namespace

CGXObj::CGXObj() : name(CopyName("")) {}

CGXObj::CGXObj(const char* text) : name(CopyName(text)) {}

CGXObj::~CGXObj()
{
    delete[] name;
    name = nullptr;
}

int CGXObj::Update(CGXEvent*) { return 0; }

int CGXObj::ParseFields(CGXParser&) { return -2; }

const char* CGXObj::SetName(const char* text)
{
    char* copy = CopyName(text);
    delete[] name;
    name = copy;
    return name;
}

// Objects go head first. Destructors never throw here, so there is no
// half-emptied list to clean up.
CGXObjectList::~CGXObjectList() { DestroyAll(); }

int CGXObjectList::Update(CGXEvent* event)
{
    for (auto it = Last(); !it.IsEnd();) {
        auto prev = it.Prev();
        // A marked node's object is gone already: it is never asked.
        CGXObj* o = it.IsMarked() ? nullptr : *it;
        const int r = o ? o->Update(event) : 0;
        // The node asked is the one to go: under the lock an earlier marked
        // node may hold the same object (moved to the tail before).
        if (r == kObjDeleteMe) {
            Remove(it);
            delete o;
            return kObjConsumed;
        }
        if (r == kObjMoveToEnd) {
            Remove(it);
            Append(o);
            return kObjConsumed;
        }
        if (r != 0)
            return kObjConsumed;
        it = prev;
    }
    return 0;
}

void CGXObjectList::Delete(CGXObj* object)
{
    // Under the lock a marked node may hold the same address: the object was
    // moved to the tail, or it was deleted and its address given out again.
    // The live node is the one to remove.
    auto it = Find(object);
    while (!it.IsEnd() && it.IsMarked())
        it = FindNext(it.Next(), object);
    Remove(it);
    delete object;
}

void CGXObjectList::MoveTo(CGXObjectList& target)
{
    for (auto it = Begin(); !it.IsEnd(); it = it.Next())
        target.Append(*it);
    Erase();
}

void CGXObjectList::DestroyAll()
{
    // A node marked removed (the list was locked) no longer owns its object.
    for (auto it = Begin(); !it.IsEnd();) {
        auto next = it.Next();
        if (!it.IsMarked())
            delete *it;
        it = next;
    }
    RemoveAll();
}

#include "sprites/DisplayList.h"

#include "Elements/Logging.h"
#include "session/Event.h"

namespace {
CDisplayList gDisplayList;
}
CDisplayList* gpDisplayList = &gDisplayList;

CDisplayList::~CDisplayList() { Clear(); }

// While Update walks the list it is locked: a removed entry is freed at
// once but its node stays, marked, until the walk ends, so every walk skips
// marked nodes.

void CDisplayList::Clear()
{
    if (IsLocked()) {
        for (auto it = Begin(); !it.IsEnd(); it = it.Next())
            if (!it.IsMarked()) {
                delete *it;
                Remove(it);
            }
        return;
    }
    for (auto it = Begin(); !it.IsEnd(); it = it.Next())
        delete *it;
    RemoveAll();
}

void CDisplayList::Add(CDrawable* drawable, int priority, CGXDrawType type)
{
    auto* entry = new CDrawEntry{drawable, type, priority};
    for (auto it = Begin(); !it.IsEnd(); it = it.Next()) {
        if (!it.IsMarked() && (*it)->priority >= priority) {
            InsertBefore(entry, it);
            return;
        }
    }
    Append(entry);
}

int CDisplayList::RemoveThis(CDrawable* drawable, CGXDrawType type)
{
    for (auto it = Begin(); !it.IsEnd(); it = it.Next()) {
        if (!it.IsMarked() && (*it)->drawable == drawable && (*it)->type == type) {
            delete *it;
            Remove(it);
            return 1;
        }
    }
    return 0;
}

void CDisplayList::RemoveThis(CDrawable* drawable)
{
    for (auto it = Begin(); !it.IsEnd();) {
        auto next = it.Next();
        if (!it.IsMarked() && (*it)->drawable == drawable) {
            delete *it;
            Remove(it);
        }
        it = next;
    }
}

int CDisplayList::Delete(CDrawable* drawable, CGXDrawType type)
{
    if (!RemoveThis(drawable, type))
        return 0;
    // Its other entries go too: they would point at the deleted object.
    RemoveThis(drawable);
    delete drawable;
    return 1;
}

void CDisplayList::ChangePriority(CDrawable* drawable, int priority, CGXDrawType type)
{
    if (RemoveThis(drawable, type))
        Add(drawable, priority, type);
}

bool CDisplayList::Contains(const CDrawable* drawable) const
{
    for (auto it = Begin(); !it.IsEnd(); it = it.Next())
        if (!it.IsMarked() && (*it)->drawable == drawable)
            return true;
    return false;
}

int CDisplayList::Draw()
{
    for (auto it = Begin(); !it.IsEnd(); it = it.Next())
        if (!it.IsMarked() && (*it)->drawable)
            (*it)->drawable->Draw((*it)->type);
    return 0;
}

int CDisplayList::Update(CGXEvent* event)
{
    // A drawable may add or remove entries, its own or others', while it
    // takes the tick: the walk keeps every node until it has passed.
    const bool nested = IsLocked();
    Lock();
    CDrawable* finished = nullptr;
    for (auto it = Last(); !it.IsEnd(); it = it.Prev()) {
        if (it.IsMarked())
            continue;
        CDrawEntry* entry = *it;
        CDrawable* drawable = entry->drawable;
        if (entry->type == 0 && drawable && drawable->Update(event) == 1) {
            finished = drawable;
            break;
        }
    }
    if (!nested)
        Unlock();
    if (!finished)
        return 0;
    // A drawable that left the list on its own is no longer the list's.
    Delete(finished, kDrawPassMap);
    return 3;
}

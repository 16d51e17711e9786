#include "sprites/DisplayList.h"

#include "Elements/Logging.h"
#include "session/Event.h"

namespace {
CDisplayList gDisplayList;
}
CDisplayList* gpDisplayList = &gDisplayList;

CDisplayList::~CDisplayList() { Clear(); }

void CDisplayList::Clear()
{
    for (auto it = Begin(); !it.IsEnd(); it = it.Next())
        delete *it;
    RemoveAll();
}

void CDisplayList::Add(CDrawable* drawable, int priority, CGXDrawType type)
{
    auto* entry = new CDrawEntry{drawable, type, priority};
    for (auto it = Begin(); !it.IsEnd(); it = it.Next()) {
        if ((*it)->priority >= priority) {
            InsertBefore(entry, it);
            return;
        }
    }
    Append(entry);
}

int CDisplayList::RemoveThis(CDrawable* drawable, CGXDrawType type)
{
    for (auto it = Begin(); !it.IsEnd(); it = it.Next()) {
        if ((*it)->drawable == drawable && (*it)->type == type) {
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
        if ((*it)->drawable == drawable) {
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
        if ((*it)->drawable == drawable)
            return true;
    return false;
}

int CDisplayList::Draw()
{
    for (auto it = Begin(); !it.IsEnd(); it = it.Next())
        if ((*it)->drawable)
            (*it)->drawable->Draw((*it)->type);
    return 0;
}

int CDisplayList::Update(CGXEvent* event)
{
    for (auto it = Last(); !it.IsEnd();) {
        auto prev = it.Prev();
        CDrawEntry* entry = *it;
        if (entry->type == 0 && entry->drawable && entry->drawable->Update(event) == 1) {
            Delete(entry->drawable, kDrawPassMap);
            return 3;
        }
        it = prev;
    }
    return 0;
}

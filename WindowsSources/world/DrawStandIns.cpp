/*
 * Keeps drawables in a list ordered by priority within each type, reached through one global
 * pointer. The list owns its entries, which Remove and Clear delete, but never deletes the
 * drawables.
 */
#include "world/DrawStandIns.h"

#include <cmath>

#include <cstdio>
#include <cstring>

#include "foundation/Text.h"
#include "session/PlayerStandIns.h"

namespace {

CDisplayList gDisplayList;

}  // namespace

CDisplayList* gpDisplayList = &gDisplayList;

CDisplayList::~CDisplayList() { Clear(); }

void CDisplayList::Add(CDrawable* drawable, int priority, CGXDrawType type)
{
    auto* e = new Entry{drawable, priority, type};
    for (auto it = m_entries.Begin(); !it.IsEnd(); it = it.Next()) {
        // Stops at the first entry of the same type with a higher priority, so equals keep their
        // order of arrival: adding 2 to 1, 2, 3 puts it just before 3.
        if ((*it)->type == type && (*it)->priority > priority) {
            m_entries.InsertBefore(e, it);
            return;
        }
    }
    m_entries.Append(e);
}

void CDisplayList::Remove(CDrawable* drawable)
{
    for (auto it = m_entries.Begin(); !it.IsEnd();) {
        // Taken first, because the current node may be removed below.
        auto next = it.Next();
        if ((*it)->drawable == drawable) {
            delete *it;
            m_entries.Remove(it);
        }
        it = next;
    }
}

bool CDisplayList::Contains(const CDrawable* drawable) const
{
    for (auto it = m_entries.Begin(); !it.IsEnd(); it = it.Next())
        if ((*it)->drawable == drawable)
            return true;
    return false;
}

void CDisplayList::Clear()
{
    for (auto it = m_entries.Begin(); !it.IsEnd(); it = it.Next())
        delete *it;
    m_entries.RemoveAll();
}

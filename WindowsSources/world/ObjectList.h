// Named objects and the owning list that hands events to them.
//
// CGXObj is the base of the game's named objects (world objects, sprites,
// windows): a heap name that is never null, Update for events and
// ParseFields for the object's record.
//
// CGXObjectList owns what it holds: it deletes an object it removes because
// the object asked for it, one given to Delete, and everything left when the
// list itself goes.
#pragma once

#include "foundation/List.h"

class CGXEvent;
class CGXParser;
class CGXAlliance;
class CGXWar;

class CGXObj {
public:
    CGXObj();
    explicit CGXObj(const char* name);
    virtual ~CGXObj();
    CGXObj(const CGXObj&) = delete;
    CGXObj& operator=(const CGXObj&) = delete;

    // The base takes no event (0) and reads no record (-2).
    virtual int Update(CGXEvent* event);
    virtual int ParseFields(CGXParser& parser);
    // The object as an alliance (a war), or none: what a dynamic_cast
    // answers, without its search through the class tree, for the walks
    // of the global lists that the rule queries make all the time.
    virtual CGXAlliance* AsAlliance() { return nullptr; }
    virtual CGXWar* AsWar() { return nullptr; }

    // Replaces the name with a copy of the text (null counts as "").
    const char* SetName(const char* name);
    const char* GetName() const { return name; }

protected:
    char* name;
};

// What an object answers to an event handed on by a list.
enum : int {
    kObjNotMine = 0,   // ask the next object
    kObjDeleteMe = 1,  // remove and delete me
    kObjMoveToEnd = 2, // move me to the tail
    kObjConsumed = 3,  // taken
};

class CGXObjectList : public CList<CGXObj*> {
public:
    CGXObjectList() = default;
    ~CGXObjectList() override;

    // Asks the objects from the tail to the head; the first one that takes
    // the event ends the pass (answer 3), 0 when nobody took it.
    virtual int Update(CGXEvent* event);

    // Removes the object (when present) and deletes it in any case.
    void Delete(CGXObj* object);
    // Hands every object, head first, to the tail of the target list.
    void MoveTo(CGXObjectList& target);
    // Deletes every object, head first, and empties the list.
    void DestroyAll();
};

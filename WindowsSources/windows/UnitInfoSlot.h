// The pieces the army and navy windows are drawn from: a unit information
// slot shows one army or fleet (or the totals of a selection) with its
// leader, strengths, morale, attrition and transport figures; a selectable
// unit is the small picture of one unit in the window's list of the other
// units of its place. Units are held by id and looked up at every use, so a
// unit destroyed meanwhile is simply not shown.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/Sprite.h"
#include "session/Identity.h"

class CFont;

class CGXBtn;
class CGXEvent;
class CGXLeader;
class CGXSelectedUnitList;
class CGXUnit;
class CImage;
class CProvince;

// The unit picture of a slot or a list place: a frame of the army or fleet
// strip by the owner's sprite level.
class CGXUnitIWImage : public CSprite {
public:
    void Init(CGXUnit* unit);
    // The frame the picture shows for a sprite level, and the strip's file.
    static int ArmyLevel(int landSpriteLevel);
};

// The terrain behind a unit's picture: 13 frames.
class CGXUnitBackground : public CSprite {
public:
    CGXUnitBackground();
    using CSprite::SetFrame;
    void SetFrame(CProvince& province, bool naval);
    static int FrameFor(const CProvince& province, bool naval);
};

class CUnitInfoSlot {
public:
    CUnitInfoSlot(CGXUnit* unit, bool bottom);
    ~CUnitInfoSlot();
    CUnitInfoSlot(const CUnitInfoSlot&) = delete;
    CUnitInfoSlot& operator=(const CUnitInfoSlot&) = delete;

    virtual int Update(CGXEvent* event);
    virtual int Draw(CGXDrawType type);
    virtual const char* GetInstantRollover(int x, int y);
    virtual const char* GetDelayedRollover(int x, int y);

    void MoveTo(int x, int y);
    bool CanTransfer(int troopType);
    // The unit when it still exists, else null.
    CGXUnit* Unit() const;
    // The leader the slot shows (null without one).
    CGXLeader* ShownLeader();

    // --- what the slot shows; the drawing prints these ---------------------
    // A strength as the slot prints it: men below 1000 whole, from 1000 on
    // as thousands with three decimals; guns and ships whole.
    static void FormatStrength(char* out, size_t size, int value, bool men);
    // The transport points an army of these strengths needs.
    static int TransportPoints(float infantry, float cavalry, float artillery);
    // The frame of the rank picture for a leader.
    static int RankFrame(const CGXLeader& leader);
    // The leader's name as the slot prints it within `width` pixels of its
    // name frame: in `bold` while it fits, else in the smaller `plain`,
    // else cut and ended by ".." (the pictures right of the frame would
    // hide the rest). `used` gets the font to print it in (null without
    // fonts).
    static std::string FitLeaderName(const char* name, int width, CFont* bold, CFont* plain, CFont** used);
    int AttritionFrame();
    // The morale bar's filled share, 0..1.
    float MoraleRatio();
    // The strengths of the three troop types, rounded up (the selection's
    // totals with a selection list).
    void Strengths(int out[3]);

    CGXBtn* leaderButton = nullptr;
    CGXBtn* patrolBox = nullptr;
    CGXUnitIWImage* picture = nullptr;
    CGXUnit* unit = nullptr;  // not owned; use Unit()
    int32_t x = 0, y = 0;
    int32_t spriteLevel = 0;
    int32_t bottom = 0;
    DynamicID unitId;
    int32_t viewedLeader = 0;
    CGXSelectedUnitList* selection = nullptr;  // not owned
    CSprite* rank = nullptr;
    CSprite* profession = nullptr;
    CSprite* attrition = nullptr;
    CSprite* siege = nullptr;
    CSprite* maneuver = nullptr;
    CSprite* fire = nullptr;
    CSprite* shock = nullptr;
    CSprite* rankFrame = nullptr;
    CSprite* numberFrame = nullptr;
    CSprite* emptyFrame = nullptr;
    CSprite* nameFrame = nullptr;
    CSprite* moraleBar = nullptr;
    CSprite* transport = nullptr;
    CGXUnitBackground* background = nullptr;
    bool naval = false;

private:
    int SpriteLevelNow(CGXUnit* u) const;
    void FillMoraleBar(CImage* into, float ratio, unsigned short colour);
    static bool On(CSprite* s, int px, int py);
};

// A unit of the unit window's list of the other units of its place.
class CGXSelectableUnit {
public:
    CGXSelectableUnit();
    ~CGXSelectableUnit();
    CGXSelectableUnit(const CGXSelectableUnit&) = delete;
    CGXSelectableUnit& operator=(const CGXSelectableUnit&) = delete;

    virtual int Draw(CGXDrawType type);
    CGXUnit* Unit() const;
    // Whether the picture or the selection frame lies under the point.
    bool Hit(int px, int py);
    void Set(CGXUnit* unit);
    void Place(int anchorX, int anchorY);

    CGXUnitIWImage picture;
    DynamicID unitId;
    int32_t x = 0, y = 0;
    CGXUnitBackground* background = nullptr;
    CSprite* selectFrame = nullptr;
};

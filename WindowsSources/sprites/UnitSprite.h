// CUnitSprite: the animated picture of a game object on the map (an army,
// a fleet, a city, a port, a siege, an envoy ...), chosen by five keys:
// nationality, unit type, action, direction and level. The pictures of the
// combinations that exist are sprite scripts in "GFX/Map/Units" whose file
// names carry the keys as codes, e.g. "c-SPA t-army a-walk d-ne l-2.spr".
// All scripts are read once into a table of prototypes; a sprite whose keys
// change takes over the look of the prototype with exactly those keys, and
// keeps its look when there is none.
#pragma once

#include <cstdint>

#include "foundation/HashTable.h"
#include "sprites/SpriteWorld.h"

using CGXCountryID = int32_t;
using UnitType = int32_t;
using UnitAction = int32_t;
using UnitDirection = int32_t;

// The five keys of a prototype.
struct UnitSpriteDescriptor {
    UnitType type = 18;
    CGXCountryID nationality = 0;
    UnitAction action = 28;
    UnitDirection direction = 10;
    int32_t level = 1;

    uint32_t Hash(uint32_t buckets) const
    {
        uint32_t h = static_cast<uint32_t>(type) + 8u * static_cast<uint32_t>(nationality) +
                     32u * static_cast<uint32_t>(action) + 128u * static_cast<uint32_t>(direction) +
                     512u * static_cast<uint32_t>(level);
        return h % buckets;
    }
    bool operator==(const UnitSpriteDescriptor&) const = default;
};

class CUnitSprite : public CDrawable {
public:
    static constexpr uint32_t kBuckets = 511;
    static constexpr int kNoType = 18;
    static constexpr int kNoAction = 28;
    static constexpr int kNoDirection = 10;

    CUnitSprite();
    explicit CUnitSprite(const char* file);
    ~CUnitSprite() override;
    CUnitSprite(const CUnitSprite&) = delete;
    CUnitSprite& operator=(const CUnitSprite&) = delete;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType pass) override;

    void SetAll(CGXCountryID nationality, UnitType type, UnitAction action, UnitDirection direction, int level);
    void SetNationality(CGXCountryID n);
    void SetType(UnitType t);
    void SetAction(UnitAction a);
    void SetDirection(UnitDirection d);
    void SetLevel(int l);
    CUnitSprite* GetDesired() const;
    void SetSprite(CUnitSprite* prototype);

    // The compass direction (0 north, clockwise to 7 north-west) from one
    // world point to another; east for a point to itself.
    static UnitDirection GetDirection(CPoint from, CPoint to);

    bool Within(int x, int y) const { return mapSprite->Within(x, y); }
    void SetFrame(int frame) { mapSprite->SetFrame(frame); }
    void MoveTo(int x, int y) { mapSprite->MoveTo(x, y); }
    CPoint GetPosition() const { return mapSprite->GetPosition(); }
    void SetDestinationImage(CImage* image) { mapSprite->SetDestinationImage(image); }
    CSpriteWorld* GetMapSprite() const { return mapSprite; }
    UnitSpriteDescriptor GetDescriptor() const { return {type, nationality, action, direction, level}; }

    // Deletes every prototype and the table; the next unit sprite made
    // builds them again.
    static void ShutDown();
    // Creates the table and loads the prototypes.
    static void Init();
    static int GetReferenceCount() { return ReferenceCount; }
    static int GetPrototypeCount();
    static CUnitSprite* FindPrototype(const UnitSpriteDescriptor& key);

    // File-name codes of a lower-cased name; see LoadSprites.
    static CGXCountryID ParseNationality(const char* name);
    static UnitType ParseType(const char* name);
    static UnitAction ParseAction(const char* name);
    static UnitDirection ParseDirection(const char* name);
    static int ParseLevel(const char* name);
    // The text of code `letter` ("t" in "t-army") into out (at most 255
    // characters); false when the name has no such code.
    static bool ParseStringCode(char* out, const char* name, char letter);
    static bool ParseIntCode(int* out, const char* name, char letter);
    static void ToLowerString(char* text);
    // Whether a folder entry is a sprite script by its name.
    static bool IsScriptName(const char* name);

    CSpriteWorld* mapSprite = nullptr;
    UnitType type = kNoType;
    CGXCountryID nationality = 0;
    UnitAction action = kNoAction;
    UnitDirection direction = kNoDirection;
    int32_t level = 1;

    // Unit stack drawing: the combat appearance switch, on while a stack in
    // combat draws the sprite. The unit pictures have no look of their own
    // for combat, so the sprite draws the same picture either way.
    int32_t combatAppearance = 0;

private:
    struct Node {
        UnitSpriteDescriptor key;
        CUnitSprite* sprite;
        Node* next;
    };
    static void LoadSprites();
    static void EnsureTable();
    void TakeDesired();

    static inline Node** _pHashTable = nullptr;
    static inline int ReferenceCount = 0;
    // Holds the placeholder picture every new sprite starts with while the
    // table lives: without it the picture cache drops it as soon as a sprite
    // takes its real look, and the next sprite reads it from disk again.
    static inline CSpriteWorld* _pPlaceholder = nullptr;
};

// The 21 trade goods: their keys, base prices and pictures, read from
// "DB/goods.csv" for each game.
#pragma once

#include <cstdint>

class CGXCountry;
class CGXEvent;
class CSpriteWorld;

class CGoods {
public:
    static constexpr int kTypes = 21;
    static constexpr int kKeySize = 256;

    CGoods(const char* key, int basePrice);
    ~CGoods();
    CGoods(const CGoods&) = delete;
    CGoods& operator=(const CGoods&) = delete;

    // The type of a key, case ignored; 0 ("NOTHING") for any other key.
    static int GetType(const char* key);
    // The picture frame of a key on the map pictures; 0 for an unknown key.
    static int GetPictureIndex(const char* key);

    int GetSlavesNeeded() const { return slavesNeeded; }
    const char* GetKey() const { return key; }

    float price;
    int32_t type;
    int32_t pictureIndex;
    const char* demandText;  // not owned
    char key[kKeySize];
    int32_t basePrice;
    float supplyFactor = 1.0f;
    float demandFactor = 1.0f;
    int32_t citiesProducing = 0;
    int32_t flagA = 0;
    int32_t flagB = 0;
    int32_t slavesNeeded = 0;
    char* description;
    CSpriteWorld* resourcePicture;
};

class CGoodsList {
public:
    CGoodsList() = default;
    virtual ~CGoodsList();
    CGoodsList(const CGoodsList&) = delete;
    CGoodsList& operator=(const CGoodsList&) = delete;

    // The month event: prices, then the producers' victory points; the
    // game-started event: prices. Answers 0.
    virtual int Update(CGXEvent* event);
    // Prices from the world's supply and demand, then every country's
    // production counts.
    void UpdateCalculation();
    // Economic victory points to the biggest producer of each goods (the
    // first slot on a tie).
    void GiveVP();
    // The country whose production of the goods slot is the largest (the
    // first slot on a tie), the one GiveVP rewards; null when none produces.
    static CGXCountry* LeadingProducer(int slot);

    // Reads "DB/goods.csv" (or the given table) into the slots. A row of
    // other than five fields, or a table that leaves a type without goods,
    // is a fatal error naming the file and line; nothing read stays then.
    void ReadDB(const char* path = "DB/goods.csv");
    // Deletes every goods and clears the slots.
    void ShutDown();

    CGoods* Get(int type) const { return (type >= 0 && type < CGoods::kTypes) ? m_goods[type] : nullptr; }

private:
    CGoods* m_goods[CGoods::kTypes] = {};
};

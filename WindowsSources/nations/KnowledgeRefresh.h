// The refresh of every country's knowledge after a peace. The host carries
// out a treaty's consequences (armies sent home, sieges ended, provinces
// handed back) inside the treaty's own handling, while the other machines
// apply them after it: a refresh there would count the world before them.
// So the treaty only marks the knowledge stale, and every machine refreshes
// it at the start of the next month, before any country's month counts it.
#pragma once

namespace knowledgerefresh {

void MarkStale();
// Refreshes every country's knowledge once when it is stale.
void RefreshIfStale();
// A new game starts with fresh knowledge.
void Forget();
// Refreshes the knowledge of every country, slot by slot, as each country's
// own refresh would.
void RefreshAll();

// Held over the month's pass through the countries: the free land each
// country knows is counted for all of them at the first refresh, and again
// at the next refresh after any province's owner or discoverers changed.
class SharedFreeLand {
public:
    SharedFreeLand();
    ~SharedFreeLand();
    SharedFreeLand(const SharedFreeLand&) = delete;
    SharedFreeLand& operator=(const SharedFreeLand&) = delete;
};

}  // namespace knowledgerefresh

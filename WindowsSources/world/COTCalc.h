// CGXCOTCalcProcess: the centres of trade of a game (at most 69) and the
// rules that move the world's trade: monthly stagnation and monopoly
// points, yearly removal of stagnated centres, the founding of a new centre
// when the world has grown enough, and the assignment of every land
// province to the centre that attracts its trade best.
#pragma once

#include <cstdint>

class CGXCOT;

// Larger trade importance values first; values within 1 compare equal. Kept
// for its answers; the candidates are sorted by a total order (see
// CreateSortedProvinceList) so every machine gets the same list.
int SortCandidates(const void* a, const void* b);

class CGXCOTCalcProcess {
public:
    static constexpr int kMax = 69;
    static constexpr int kProvinces = 2020;
    static constexpr int kProvincesPerCentre = 29;

    struct Candidate {
        int32_t province = 0;
        float tiv = 0.0f;
    };

    CGXCOTCalcProcess();
    ~CGXCOTCalcProcess();
    CGXCOTCalcProcess(const CGXCOTCalcProcess&) = delete;
    CGXCOTCalcProcess& operator=(const CGXCOTCalcProcess&) = delete;

    // Takes the centre into the next slot (index = position) and points its
    // province at it; a full table deletes the centre.
    void AddCOT(CGXCOT* centre);
    CGXCOT* CreateCOT(int province);
    void RemoveCOT(CGXCOT* centre);
    void RemoveCenter(int province);
    void AddNewCenter(int province);
    void AddNewCenter();
    Candidate GetNextCandidate();
    bool IsValidProvince(int province) const;
    bool IsCoTAt(int province) const;
    int GetCentersNeeded() const;
    void CreateSortedProvinceList();
    void AssignProvinceToCOT(int province);
    // AssignProvinceToCOT for every province, with what depends only on a
    // centre or on an owner worked out once.
    void AssignProvincesToCOT();
    void MonthlyUpdate();
    void SetValues();
    void CalculateCOT();

    CGXCOT* cot[kMax] = {};
    int count = 0;
    Candidate candidates[kProvinces];
    int32_t sorted[kProvinces] = {};
    int sortedCount = 0;
    int cursor = 0;

private:
    // Takes the centre out of the table and deletes it.
    void Drop(CGXCOT* centre);
};

// The class-wide process lives in CGXGame (session/Game.h).

/*
 * Loads the combat tables from their CSV files into the one global database object. InitDataBase
 * drops any earlier instance, reads the result table into a CGXCRT and then the seven column
 * tables into CRTIndex objects. An incomplete result table is raised as a release assertion, while
 * a short row in a column table is only logged and leaves its remaining cells at -1. KillDataBase
 * frees everything through the CDataBase destructor.
 */
#include "foundation/CombatTables.h"

#include "Elements/Logging.h"
#include "WindowsCompat/Stricmp.h"
#include "foundation/ExcelParse.h"
#include "foundation/Fatal.h"

#include <cmath>

HX_FILE_LOGGER(s_log);

CDataBase* database = nullptr;

// Indexed by CombatTableSlot, so the order here must match that enum.
const char* const CDataBase::kFiles[COMBAT_TABLE_COUNT] = {
    "DB/Combat/CRT.csv",
    "DB/Combat/LANDFIRE.csv",
    "DB/Combat/LANDSHOCK.csv",
    "DB/Combat/NAVAL FIRE.csv",
    "DB/Combat/NAVAL SHOCK.csv",
    "DB/Combat/Assault Fire.csv",
    "DB/Combat/Assault Shock.csv",
    "DB/Combat/Assault Defender.csv",
};

CGXCRT::CGXCRT(const char* path)
{
    CExcelParse table(path);
    // One value carried from cell to cell: a short file leaves the remaining
    // cells at the last value read (0 when none was read).
    float value = 0.0f;
    // Limits the message to one per file; after the end of the file every remaining cell fails
    // too.
    bool reported = false;
    m_complete = table.IsOpen();
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            for (int kind = 0; kind < 2; ++kind) {
                if (!table.parse_float(&value)) {
                    m_complete = false;
                    if (table.IsOpen() && !reported) {
                        s_log.error("%s ends before all %d rows were read (line %d)", table.GetPath(), kRows,
                                    table.GetLine());
                        reported = true;
                    }
                } else if (!std::isfinite(value) || value < 0.0f || value > kMostValue) {
                    // A loss or morale value the battles would multiply into
                    // nonsense (or a text, a nan).
                    _AssertRelease("%s line %d: %g is not a %s value from 0 to %g", table.GetPath(), table.GetLine(),
                                   static_cast<double>(value), kind == 0 ? "loss" : "morale",
                                   static_cast<double>(kMostValue));
                }
                // The file runs by row, column and kind, but storage runs by column, kind and row.
                // A loss of 25 is stored as 0.25, a morale of 25 as 25. The division leaves value
                // itself alone, so a carried value does not shrink from cell to cell.
                m_values[column][kind][row] = kind == 0 ? value / 100.0f : value;
            }
        }
    }
}

CRTIndex::CRTIndex(const char* path)
{
    // Cells that are never reached, as with a missing file, must read as "no column" and not as
    // column A, which is 0.
    for (auto& row : m_index)
        for (int32_t& cell : row)
            cell = -1;
    CExcelParse table(path);
    table.skip_rows(1);
    for (int own = 0; own < kEras; ++own) {
        table.skip_entries(1); // the row's label
        const int line = table.GetLine();
        bool rowEnded = table.LastFieldEndedRow();
        for (int enemy = 0; enemy < kEras; ++enemy) {
            char letter[16];
            // rowEnded is tested first so that no letter is taken from the next row. With a label
            // and three letters, cells 0 to 2 are filled, the fourth pass logs the error, and
            // cells 3 to 6 stay -1.
            if (rowEnded || !table.parse_string(letter)) {
                if (table.IsOpen())
                    s_log.error("%s line %d: fewer than %d columns", table.GetPath(), line, kEras);
                break;
            }
            m_index[own][enemy] = GetColumnType(letter);
            rowEnded = table.LastFieldEndedRow();
        }
        // Keep the rows aligned when a row holds more fields than it should.
        if (!rowEnded)
            table.skip_rows(1);
    }
}

int CRTIndex::GetColumnType(const char* letter)
{
    static const char* const kLetters[] = {"A", "B", "C", "D", "E"};
    if (!letter)
        return -1;
    // The whole text must match: "b" gives 1, while "NA" matches no entry.
    for (int i = 0; i < 5; ++i)
        if (Windows::stricmp(letter, kLetters[i]) == 0)
            return i;
    return -1;
}

CDataBase::~CDataBase()
{
    delete m_pCRT;
    for (CRTIndex*& index : m_pIndex) {
        delete index;
        index = nullptr;
    }
}

void InitDataBase()
{
    KillDataBase();
    database = new CDataBase;
    database->m_pCRT = new CGXCRT(CDataBase::kFiles[COMBAT_CRT]);
    // Battles without their result table would run on zeros.
    if (!database->m_pCRT->m_complete)
        _AssertRelease("The combat result table %s is missing or holds fewer than its %d rows of %d values",
                       CDataBase::kFiles[COMBAT_CRT], CGXCRT::kRows, 2 * CGXCRT::kColumns);
    // The result table has no place in m_pIndex, so slot 1 goes to index 0 and slot 7 to index 6.
    for (int slot = COMBAT_LAND_FIRE; slot < COMBAT_TABLE_COUNT; ++slot)
        database->m_pIndex[slot - 1] = new CRTIndex(CDataBase::kFiles[slot]);
}

void KillDataBase()
{
    delete database;
    database = nullptr;
}

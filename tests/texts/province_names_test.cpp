// The province names of the built province table are names a player reads
// in the log, the boxes and the province window: never an identifier of the
// tables they come from ("NCAtlantic Reach", "ArcticSea Waters").
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

TEST(ProvinceNames, EveryProvinceHasAReadableName)
{
    const std::filesystem::path table = std::filesystem::path(VT2_DATA_DIR) / "DB" / "province.csv";
    std::ifstream in(table, std::ios::binary);
    ASSERT_TRUE(in) << table;
    // Capitals run together within a word, or a lower-case letter before a
    // capital: a joined identifier.
    const std::regex joined(R"(\b[A-Z]{2,}[a-z]|[a-z][A-Z])");
    std::string row;
    std::getline(in, row);  // the title row
    int rows = 0;
    while (std::getline(in, row)) {
        const size_t first = row.find(';');
        if (first == std::string::npos)
            continue;
        const std::string id = row.substr(0, first);
        const std::string name = row.substr(first + 1, row.find(';', first + 1) - first - 1);
        ++rows;
        EXPECT_FALSE(name.empty()) << "province " << id;
        EXPECT_FALSE(std::regex_search(name, joined)) << "province " << id << ": " << name;
    }
    EXPECT_EQ(rows, 2020);
}

}  // namespace

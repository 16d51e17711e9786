// vt2_scenariogen <output folder> <data source folder>: builds the three
// campaigns over the world the data build makes, checks them and writes
// "Scenarios/campaign<year>.gxg" and the start-box pictures
// "Scenarios/data/<group>_data.bmp" below the output folder. The source
// folder is the repository's data/: campaigns/countries.csv,
// campaigns/holdings.csv, files/DB/country.csv, files/DB/monarchs/ and
// files/Config/text.csv. Any broken rule fails the build, naming the country
// or province.
#include <cstdio>
#include <filesystem>

#include "scenariogen/Campaign.h"

namespace {

namespace fs = std::filesystem;

bool Run(const fs::path& out, const fs::path& source, std::string& error)
{
    scenariogen::Tables tables;
    if (!scenariogen::LoadTables(source.string(), tables, error))
        return false;
    worldgen::WorldLayout world;
    if (!scenariogen::CheckWorld(world, error))
        return false;
    for (int year : scenariogen::kStartYears) {
        scenariogen::Campaign campaign;
        if (!scenariogen::BuildCampaign(world, tables, year, campaign, error) ||
            !scenariogen::CheckCampaign(world, tables, campaign, error))
            return false;
        if (!worldgen::SaveBytes((out / campaign.file).string(), scenariogen::WriteCampaign(world, tables, campaign),
                                 error))
            return false;
        size_t owned = 0, units = 0;
        for (const scenariogen::Country& c : campaign.countries) {
            owned += c.holdings.size();
            units += c.units.size();
        }
        std::printf("%s: %zu countries, %zu owned provinces, %zu units\n", campaign.file.c_str(),
                    campaign.countries.size(), owned, units);
    }
    for (const auto& [name, bytes] : scenariogen::MakeNationPictures())
        if (!worldgen::SaveBytes((out / name).string(), bytes, error))
            return false;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <output folder> <data source folder>\n", argv[0]);
        return 2;
    }
    std::string error;
    if (!Run(argv[1], argv[2], error)) {
        std::fprintf(stderr, "vt2_scenariogen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

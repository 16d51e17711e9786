// The goods table, city picture layouts and the malformed inputs of every
// table the provinces read.
#include "WorldFixture.h"

#include "foundation/Keywords.h"
#include "world/Province.h"

using worldtest::GoodsTable;
using worldtest::Row;
using worldtest::WorldTest;

namespace {

// Drives the goods table, the city picture layouts and the province map through files written
// under the fixture's data folder, then inspects the loaded objects or the fatal message. Each
// test writes its inputs before the load that reads them, because the loaders take everything from
// disk. Malformed input is run through FatalOf, and the returned text is searched for the part
// that names the fault. The layout database and the provinces are static and outlive a single
// load, so file names, reloads and shutdown order matter here.
class TablesTest : public WorldTest {};

TEST_F(TablesTest, GoodsFillTheirTypeSlotsAndALaterRowReplaces)
{
    // The short key "cot" resolves to slot 3, while the full word "cotton" matches no key and
    // falls back to slot 0. Both rows carry five cells, the width the reader accepts.
    worldtest::WriteFile(data + "DB/goods.csv", GoodsTable() + "\r\ncotton;99;0;1;0\r\ncot;77;1;1;5\r\n");
    CGoodsList list;
    list.ReadDB();
    // "cotton" is no key: it lands on type 0 and replaces NOTHING.
    ASSERT_NE(list.Get(0), nullptr);
    EXPECT_EQ(list.Get(0)->basePrice, 99);
    EXPECT_STREQ(list.Get(0)->key, "cotton");
    EXPECT_EQ(list.Get(3)->basePrice, 77);
    EXPECT_FLOAT_EQ(list.Get(3)->price, 77.0f);
    EXPECT_EQ(list.Get(3)->flagA, 1);
    EXPECT_EQ(list.Get(3)->GetSlavesNeeded(), 5);
    EXPECT_EQ(list.Get(20)->type, 20);
    EXPECT_EQ(list.Get(20)->pictureIndex, 22);
    EXPECT_EQ(list.Get(17)->pictureIndex, 21);
    // The resource picture's frame is the goods type, not the picture index: type 17 has picture
    // index 21 but shows frame 17.
    EXPECT_EQ(list.Get(17)->resourcePicture->currentFrame, 17);
    EXPECT_EQ(list.Get(17)->resourcePicture->totalFrames, 21);
    EXPECT_EQ(list.Get(17)->resourcePicture->isStatic, 1);
    EXPECT_EQ(CGoods::GetType("Coffee"), 20);
    // Type 0 is also the answer for a name that is no goods type. ARTS still has a picture index
    // of its own, so the two lookups must not be derived from each other.
    EXPECT_EQ(CGoods::GetType("ARTS"), 0);
    EXPECT_EQ(CGoods::GetPictureIndex("ARTS"), 3);
    list.ShutDown();
    EXPECT_EQ(list.Get(3), nullptr);
}

TEST_F(TablesTest, GoodsTextsComeFromTheTextTable)
{
    CGoodsList list;
    list.ReadDB();
    // No text table here: the missing texts read as the table's marker.
    EXPECT_NE(list.Get(1)->description, nullptr);
    EXPECT_NE(list.Get(1)->demandText, nullptr);
}

TEST_F(TablesTest, AGoodsKeyIsCopiedBounded)
{
    // The key keeps 255 characters and its terminator, so 145 of these 400 are cut. The unknown
    // key gives type 0; the second argument does not set the type.
    std::string longKey(400, 'K');
    CGoods g(longKey.c_str(), 3);
    EXPECT_EQ(std::strlen(g.key), 255u);
    EXPECT_EQ(g.type, 0);
}

TEST_F(TablesTest, CityPictureLayouts)
{
    worldtest::WriteFile(data + "GFX/Interface/PIW/big.txt",
                         "Church = { x = 10 y = 20 }\n"
                         "house3 = { x = 1 y = 2 colour = 5 }\n"
                         "tree7 = { x = 0 y = 0 }\ntree0 = { }\ntree16 = { }\ntreetop = { x = 3 }\n"
                         "bank = { x = 4 y = 4 }\nsiege = { }\nport = { }\nmerchant = { }\n"
                         "religion = { x = 9 y = 9 }\n"  // another keyword: passed over
                         "FORTUTBYGGD = { y = 8 }\n"
                         "native = { x = 1 y = 1 }\n");  // no closing brace at the end
    CPiwCity* layout = CProvince::_PiwCityDB.GetLayout("big");
    ASSERT_NE(layout, nullptr);
    std::vector<CPiwEntry> e;
    for (auto it = layout->Begin(); !it.IsEnd(); it = it.Next())
        e.push_back(**it);
    // Thirteen entries are written and "religion" is dropped, which leaves twelve in file order.
    ASSERT_EQ(e.size(), 12u);
    EXPECT_EQ(e[0].kind, 0);
    // Loading adds 4 to x and leaves y alone: 10 becomes 14 here, and the FORTUTBYGGD entry
    // without an x ends at 4.
    EXPECT_EQ(e[0].x, 14);
    EXPECT_EQ(e[0].y, 20);
    EXPECT_EQ(e[0].button, 64);
    EXPECT_EQ(e[0].tree, 0);
    EXPECT_EQ(e[1].kind, 2);
    // The unknown "colour" field is skipped without disturbing the x and y beside it.
    EXPECT_EQ(e[1].y, 2);
    EXPECT_EQ(e[2].kind, 14);
    EXPECT_EQ(e[2].tree, 7);
    // A tree number outside 1 to 15, or one that is no number, becomes 1: this covers tree0,
    // tree16 and treetop, while tree7 keeps its 7.
    EXPECT_EQ(e[3].tree, 1);
    EXPECT_EQ(e[4].tree, 1);
    EXPECT_EQ(e[5].tree, 1);  // treetop
    EXPECT_EQ(e[6].kind, 8);
    EXPECT_EQ(e[6].button, 90);
    EXPECT_EQ(e[7].kind, 13);
    EXPECT_EQ(e[8].kind, 6);
    EXPECT_EQ(e[9].kind, 10);
    EXPECT_EQ(e[10].kind, 17);
    EXPECT_EQ(e[10].x, 4);
    EXPECT_EQ(e[11].kind, 16);
    // Names are looked up without regard to case and read once.
    EXPECT_EQ(CProvince::_PiwCityDB.GetLayout("BIG"), layout);
}

TEST_F(TablesTest, BadLayoutsStopTheLoading)
{
    // "Tree3" is refused although FORTUTBYGGD loads in capitals, so the tree prefix is matched by
    // case. Some bodies start with a valid church to show that one bad entry rejects the whole
    // layout.
    struct Case {
        const char* body;
        const char* message;
    } cases[] = {
        {"Tree3 = { x = 1 }\n", "unknown sprite"},
        {"palace = { x = 1 }\n", "unknown sprite"},
        {"church = 5\n", "No left Curly"},
        {"church = { x = 1 y = 2 }\n}\nfort = { x = 3 }\n", "a closing brace outside any entry"},
        {"church = { x = 1 }\nreligion = { x = 2 ", "the file ends inside a record"},
        {"church = { x = 1 ", "the file ends inside a record"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Layouts are remembered by name, so each case gets a fresh one and really reads its own
        // file.
        const std::string name = "bad" + std::to_string(n++);
        worldtest::WriteFile(data + "GFX/Interface/PIW/" + name + ".txt", c.body);
        const std::string message = FatalOf([&name] { CProvince::_PiwCityDB.GetLayout(name.c_str()); });
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        // A failed load must leave no half-read layout behind under its name.
        EXPECT_EQ(CProvince::_PiwCityDB.Get(name.c_str()), nullptr);
    }
}

// Every malformed province, goods or layout input is refused with its file
// and line, and nothing is read past it.
TEST_F(TablesTest, MalformedInputsNameTheirFileAndLine)
{
    WriteBoxes();
    WriteAdjacency({});
    auto table = [](std::vector<Row> rows) {
        std::string s = "header\r\n";
        for (const Row& r : rows)
            s += r.Text();
        return s;
    };
    Row shortRow(2);
    shortRow.cells.resize(30);
    Row badRiver(1);
    // Province ids run from 0 to 2019, so 2020 is the first one out of range.
    badRiver.Set(55, 2020);
    Row badPort(1);
    badPort.Set(37, -3);
    Row badLayout(1);
    // The layout name becomes part of a file path, so names with either kind of slash are refused.
    badLayout.Set(3, "../../secret");
    Row slashLayout(1);
    slashLayout.Set(3, "sub\\town");
    Row negativeId(1);
    negativeId.Set(1, -7);
    Row textId(1);
    textId.Set(1, "Iberia");
    Row wideId(1);
    // One more than the largest 32-bit signed integer, 2147483647.
    wideId.Set(1, "2147483648");
    struct Case {
        const char* file;
        std::string body;
        const char* expected;
    } cases[] = {
        {"DB/province.csv", table({Row(0), Row(1), shortRow}) + "-1;\r\n", "DB/province.csv line 4"},
        {"DB/province.csv", table({Row(0), Row(1)}), "DB/province.csv line 4"},
        {"DB/province.csv", table({Row(0), badRiver}) + "-1;\r\n", "DB/province.csv line 3"},
        {"DB/province.csv", table({Row(0), badPort}) + "-1;\r\n", "DB/province.csv line 3"},
        {"DB/province.csv", table({Row(0), badLayout}) + "-1;\r\n", "DB/province.csv line 3"},
        {"DB/province.csv", table({Row(0), slashLayout}) + "-1;\r\n", "DB/province.csv line 3"},
        {"DB/province.csv", table({Row(0), negativeId}) + "-1;\r\n", "DB/province.csv line 3"},
        {"DB/province.csv", table({Row(0), textId}) + "-1;\r\n", "DB/province.csv line 3: \"Iberia\" is not"},
        {"DB/province.csv", table({Row(0), wideId}) + "-1;\r\n", "DB/province.csv line 3: 2147483648 is not"},
        {"DB/goods.csv", GoodsTable() + "SALT;1;0;0\r\n", "DB/goods.csv line 23"},
        {"DB/goods.csv", GoodsTable() + "SALT;1;0;0;0;7\r\n", "DB/goods.csv line 23"},
        {"DB/goods.csv", GoodsTable().substr(0, GoodsTable().find("TEA")), "goods type TEA is missing"},
    };
    for (const Case& c : cases) {
        // Valid tables are restored first and the case's file overwrites one of them last. In the
        // other order the bad input would be replaced before Load sees it.
        WriteTable({Row(0), Row(1)});
        worldtest::WriteFile(data + "DB/goods.csv", GoodsTable());
        worldtest::WriteFile(data + c.file, c.body);
        const std::string message = FatalOf([this] { Load(); });
        EXPECT_NE(message.find(c.expected), std::string::npos) << c.expected << " / " << message;
    }
}

TEST_F(TablesTest, MissingOrShortBoundingBoxesStopTheMapNamingTheFile)
{
    WriteAdjacency({});
    struct Case {
        const char* why;
        bool present;
        size_t bytes;
    } cases[] = {
        {"missing", false, 0},
        {"one box short", true, 2019 * 16},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(data + "Map/boundbox.tbl");
        if (c.present)
            worldtest::WriteFile(data + "Map/boundbox.tbl", std::string(c.bytes, '\0'));
        const std::string message = FatalOf([] { CGameMap::Init(); });
        EXPECT_NE(message.find("Map/boundbox.tbl"), std::string::npos) << c.why << " / " << message;
        // Init stopped partway, so the map is shut down before the next case starts it again.
        CGameMap::ShutDown();
    }
}

TEST_F(TablesTest, SlotsTheLastGameFilledAreResetWhenTheNextTableEndsEarlier)
{
    WriteBoxes();
    WriteAdjacency({});
    Row big(3);
    big.Set(13, 12).Set(38, 5).Set(53, "Town");
    WriteTable({Row(0), Row(1), Row(2), big});
    Load();
    EXPECT_EQ(P(3).income, 12);
    EXPECT_EQ(P(3).terrainSpriteCount, 1);
    WriteTable({Row(0), Row(1)});
    // The provinces are reloaded in the same process, and the new table has no row for id 3.
    // Whatever that slot still holds afterwards would be left over from the first table.
    CGameMapProvince::ShutDownProvinces();
    CGameMapProvince::InitProvinces();
    EXPECT_EQ(P(3).terrainSpriteCount, 0);
    // The count and the pointer have to be cleared together, or one would describe sprites the
    // other no longer has.
    EXPECT_EQ(P(3).terrainSprites, nullptr);
    EXPECT_EQ(P(3).cityName, nullptr);
    EXPECT_STREQ(P(3).GetName(), "");
    // Areas hold pointers to provinces, so a slot without a row must also leave its area's list.
    // The area is reached through province 1, which the second table still fills.
    EXPECT_FALSE(CGXAreaDB::_Areas[P(1).area].Contains(&P(3)));
}

}  // namespace

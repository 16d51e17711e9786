// Monarchs, ministers and the monarch table: the skill rule, the records
// and the country's rulers.
#include "RulersFixture.h"
#include "world/LeaderServer.h"
#include "nations/Country.h"

namespace worldtest {
namespace {

// Checks how monarchs and ministers are read, written, created and put to work in a country.
// Records go through a parser that carries the owning country, and results are compared both in
// the fields and in the text written back. Skills are stored raw and capped only when asked for
// through the getters, a difference several tests rely on. The last tests follow a historical
// monarch from the country's table to the throne, by way of the scheduled accession event.
class Monarchs : public RulersFixture {
public:
    // Reads a "key = { ... }" record into the monarch.
    template <class M>
    int Read(M& m, const std::string& text, CGXCountry* object = nullptr)
    {
        auto parser = OpenRecord(text);
        // The country has to be set before the fields are parsed, because the monarch takes its
        // country from the parser. Without an object it is null.
        parser->SetObject(object);
        return m.ParseFields(*parser);
    }
};

TEST_F(Monarchs, SkillsAreCappedAtNineWithNoLowerBound)
{
    CGXMonarch m;
    m.MIL = 12;
    m.DIP = -2;
    m.ADM = 9;
    EXPECT_EQ(m.GetMIL(), 9);
    // Only the upper end is limited: 12 is returned as 9, but -2 passes through unchanged.
    EXPECT_EQ(m.GetDIP(), -2);
    EXPECT_EQ(m.GetADM(), 9);
    EXPECT_EQ(m.MIL, 12);  // the stored value stays
}

TEST_F(Monarchs, ChangedSkillsLastUntilTheRestoreDateThenComeBackForGood)
{
    CGXMonarch m;
    m.DIP = 5;
    // This call saves the present skills as the ones to return to, so it must come before the
    // change. Here 5 is saved and the 8 set next is temporary.
    m.SetOrigDate(CDate(0, 5, 1500));
    m.DIP = 8;
    EXPECT_EQ(m.GetDIP(), 8);
    gpTimer->SetDate(CDate(0, 5, 1500));
    // The getter itself does the restoring: once the restore date is reached it writes the 5 back
    // into DIP. The check of the plain field below therefore depends on this call coming first.
    EXPECT_EQ(m.GetDIP(), 5);
    EXPECT_EQ(m.DIP, 5);
    EXPECT_EQ(m.restoreDIP, 5);
    // An earlier date keeps the later one; values already set stay.
    m.DIP = 7;
    m.SetOrigDate(CDate(0, 1, 1500));
    EXPECT_EQ(m.restoreDate, CDate(0, 5, 1500));
    // Had the second call saved the skills afresh, this would be 7 and the temporary value would
    // have become permanent.
    EXPECT_EQ(m.restoreDIP, 5);
}

TEST_F(Monarchs, HistoricalRecordIsReadAndWrittenBackWithoutEventToStart)
{
    CGXCountry* spa = Country(1);
    CGXHistoricalMonarch m;
    // The record mixes fields that are kept with location, remark, rank and fire, which must at
    // least be accepted without an error.
    ASSERT_EQ(Read(m, "historicalmonarch = { id = { type = 6 id = 77 } name = \"Aldor\" ADM = 6 DIP = 5 MIL = 12 "
                      "event2start = 4 scheduled = yes location = { 1 2 } remark = \"x\" rank = 3 fire = 2 "
                      "startdate = { year = 1490 month = may day = 1 } deathdate = { year = 1520 month = may day = 1 } "
                      "dormant = yes }",
                   spa),
              0);
    EXPECT_EQ(m.GetID(), CGXID(6, 77));
    EXPECT_EQ(m.eventToStart, 4);
    EXPECT_EQ(m.arrivalScheduled, 1);
    EXPECT_EQ(m.monarchDormant, 1);
    EXPECT_EQ(m.leaderType, GXLEADER_MONARCH);
    EXPECT_EQ(m.country, spa);
    EXPECT_EQ(m.GetMIL(), 9);
    const std::string text = WriteRecord(TOK_HISTORICALMONARCH, m.GetScript());
    // The raw 12 is written, not the capped 9, so saving and loading does not alter the skill.
    EXPECT_NE(text.find("MIL = 12"), std::string::npos) << text;
    EXPECT_NE(text.find("category = monarch"), std::string::npos) << text;
    EXPECT_NE(text.find("dormant = yes"), std::string::npos) << text;
    // The starting event and the scheduled flag are read into the monarch but left out when it is
    // written.
    EXPECT_EQ(text.find("event2start"), std::string::npos) << text;
    EXPECT_EQ(text.find("scheduled"), std::string::npos) << text;
    EXPECT_EQ(text.find("dateCompleted"), std::string::npos) << text;
}

TEST_F(Monarchs, RecordErrorsStopTheLoad)
{
    // Each message is matched as a piece of text, spelling included, so rewording one in the
    // parser breaks its case. The dormant field is valid in a historical record but refused in a
    // random monarch's.
    struct Case {
        const char* record;
        const char* message;
    } cases[] = {
        {"monarch = { category = privateer }", "unknown leader type"},
        {"monarch = { scheduled = maybe }", "Illegal Arugemnt"},
        {"monarch = { startdate = 3 }", "No left curly"},
        {"monarch = { dormant = yes }", "Monarch : Unexpected field"},
        {"monarch = { tag = SPA }", "Monarch : Unexpected field"},
    };
    for (const Case& c : cases) {
        CGXRandomMonarch m;
        const std::string fatal = FatalOf([&] { Read(m, c.record); });
        EXPECT_NE(fatal.find(c.message), std::string::npos) << c.record << " gave " << fatal;
    }
}

TEST_F(Monarchs, RestoreValuesAreWrittenOnlyWhileTheRestoreDateLiesAhead)
{
    CGXRandomMonarch m;
    m.ADM = m.DIP = m.MIL = 5;
    m.SetOrigDate(CDate(0, 0, 1501));
    m.DIP = 8;
    std::string text = WriteRecord(TOK_MONARCH, m.GetScript());
    EXPECT_NE(text.find("dateCompleted"), std::string::npos) << text;
    // A saved skill is written only where it differs from the present one: DIP is 8 against 5,
    // while ADM is 5 on both sides and gets no line.
    EXPECT_NE(text.find("oDIP = 5"), std::string::npos) << text;
    EXPECT_EQ(text.find("oADM"), std::string::npos) << text;
    gpTimer->SetDate(CDate(0, 0, 1502));
    text = WriteRecord(TOK_MONARCH, m.GetScript(), "w2.txt");
    EXPECT_EQ(text.find("dateCompleted"), std::string::npos) << text;
}

TEST_F(Monarchs, RandomMonarchWithoutIdGetsType4712ThatCannotMeetAReadId)
{
    // A record without id first, then one whose id is the next number the
    // counter would give: both load, with different ids.
    WriteUserFile("two.txt", "monarch = { name = \"A\" }\nmonarch = { id = { type = 4712 id = 1 } name = \"B\" }\n");
    // Both records come through one parser, so the first monarch already has its number when the
    // second one's id is read.
    CGXParser parser("two.txt", "r");
    CGXRandomMonarch a, b;
    // The statement's key has to be consumed before ParseFields can read the block behind it,
    // hence this call ahead of each record.
    ASSERT_EQ(parser.ParseSimpleStatement(), 1);
    ASSERT_EQ(a.ParseFields(parser), 0);
    ASSERT_EQ(parser.ParseSimpleStatement(), 1);
    ASSERT_EQ(b.ParseFields(parser), 0);
    EXPECT_EQ(a.GetID().type, 4712u);
    EXPECT_EQ(b.GetID(), CGXID(4712, 1));
    EXPECT_NE(a.GetID(), b.GetID());
}

TEST_F(Monarchs, CreateRandomReignsFiveToFortyFourYearsWithSkillsSeven)
{
    gpTimer->SetDate(CDate(2, 2, 1500));
    // The reign is drawn at random, so the bounds are tried on fifty monarchs.
    for (int i = 0; i < 50; ++i) {
        CGXRandomMonarch m;
        m.CreateRandom();
        EXPECT_EQ(m.startDate, CDate(2, 2, 1500));
        // Day and month stay those of the start; only the year moves, from 1500 + 5 to 1500 + 44.
        EXPECT_EQ(m.deathDate.day, 2);
        EXPECT_EQ(m.deathDate.month, 2);
        EXPECT_GE(m.deathDate.year, 1505);
        EXPECT_LE(m.deathDate.year, 1544);
        // The sum is checked and not the single skills: three sevens give 21, and so would 9, 7
        // and 5.
        EXPECT_EQ(m.GetADM() + m.GetDIP() + m.GetMIL(), 21);
    }
}

TEST_F(Monarchs, MinisterStandsInOnlyForHisMonarch)
{
    CGXCountry* c = Country(1);
    auto* king = new CGXRandomMonarch;
    // Create gives the monarch his id, which the minister needs below to be tied to him.
    king->Create();
    king->ADM = 3;
    c->SetMonarch(king);
    c->m_minister.monarchId = king->GetID();
    c->m_minister.ADM = 11;
    EXPECT_EQ(c->GetADM(), 9);  // the minister's 11, capped
    std::string text = WriteRecord(TOK_COUNTRY, c->GetScript());
    EXPECT_NE(text.find("minister"), std::string::npos);
    auto* next = new CGXRandomMonarch;
    next->Create();
    next->ADM = 4;
    c->SetMonarch(next);
    // The minister is still tied to the former king's id, so the new monarch's own 4 counts, and
    // the country no longer writes the minister.
    EXPECT_EQ(c->GetADM(), 4);
    text = WriteRecord(TOK_COUNTRY, c->GetScript(), "w2.txt");
    EXPECT_EQ(text.find("minister"), std::string::npos);
}

TEST_F(Monarchs, MinisterRecordAndEvents)
{
    CGXMinister m;
    // The id in a minister's record is that of the monarch he serves, not one of his own.
    auto parser = OpenRecord("minister = { name = \"Gonsal\" id = { type = 6 id = 5 } ADM = 4 DIP = 5 MIL = 6 }");
    ASSERT_EQ(m.ParseFields(*parser), 0);
    EXPECT_STREQ(m.name, "Gonsal");
    EXPECT_EQ(m.monarchId, CGXID(6, 5));
    const std::string text = WriteRecord(TOK_MINISTER, m.GetScript());
    EXPECT_NE(text.find("name = \"Gonsal\""), std::string::npos) << text;
    EXPECT_NE(text.find("ADM = 4"), std::string::npos) << text;
    EXPECT_NE(FatalOf([&] {
                  CGXMinister bad;
                  auto p = OpenRecord("minister = { rank = 3 }");
                  bad.ParseFields(*p);
              }).find("Mnister : Unexpected field"),
              std::string::npos);

    CGXMinisterEvent set(_CGXEVT_SET_MINISTER_, CGXID(3, 1));
    // With this flag set, the event applies only if its monarch is the one the minister serves.
    // Here (6, 9) meets (6, 5), so nothing changes.
    set.GetData()->checkMonarch = 1;
    set.GetData()->monarch = CGXID(6, 9);
    set.GetData()->adm = 1;
    EXPECT_EQ(m.Update(&set), 3);  // serves another monarch: dropped
    EXPECT_EQ(m.ADM, 4);
    // Without the check the same event goes through, and the minister moves to the monarch named
    // in it.
    set.GetData()->checkMonarch = 0;
    EXPECT_EQ(m.Update(&set), 0);
    EXPECT_EQ(m.ADM, 1);
    EXPECT_EQ(m.monarchId, CGXID(6, 9));
    CGXGenericEvent remove(_CGXEVT_REMOVE_MINISTER_, CGXID(3, 1));
    m.Update(&remove);
    // A minister is removed by clearing his monarch's id; with NOID he is tied to nobody.
    EXPECT_EQ(m.monarchId, NOID);
}

TEST_F(Monarchs, CountryRecordReadsRulersAndItsDefaultTable)
{
    // The table's file ends in the country's tag. The country record below does not name it, so it
    // is found by default.
    WriteUserFile("DB/monarchs/monarchs.FRA",
                  "historicalmonarch = { id = { type = 6 id = 300 } name = \"Lorvin\" ADM = 6 DIP = 6 MIL = 6 "
                  "startdate = { year = 1501 month = january day = 0 } deathdate = { year = 1530 month = january day = 0 } }\n");
    const int fra = CCountryDB::TagToID("FRA");
    CGXCountry* c = Country(fra);
    auto parser = OpenRecord("country = { historicalmonarch = { id = { type = 6 id = 299 } name = \"Old\" ADM = 2 "
                             "startdate = { year = 1480 month = january day = 0 } deathdate = { year = 1501 month = january day = 0 } } }");
    parser->SetObject(c);
    ASSERT_EQ(c->ParseFields(*parser), 0);
    ASSERT_NE(c->GetMonarch(), nullptr);
    EXPECT_TRUE(c->GetMonarch()->IsHistorical());
    EXPECT_EQ(c->GetMonarchID(), CGXID(6, 299));
    // Only Lorvin waits in the table. The monarch from the record itself went straight to the
    // throne.
    ASSERT_EQ(c->m_pMonarchTable->GetSize(), 1);
    EXPECT_NE(gGlobal.m_pLeaderServer->GetSlot(300), nullptr);
    // The waiting monarch's accession is scheduled for his start date, the
    // reigning one's is not (the tag's historical leaders schedule their
    // own arrivals beside it).
    static int crowns;
    // The callback captures nothing and so needs a static counter, which keeps its value between
    // runs and has to be reset here.
    crowns = 0;
    gEventScheduler.ForEach([](CGXEvent* e) {
        if (e->GetType() != static_cast<uint32_t>(_CGXEVT_ACTIVATE_MONARCH_))
            return;
        ++crowns;
        EXPECT_EQ(e->GetDate(), CDate(0, 0, 1501));
    });
    EXPECT_EQ(crowns, 1);
}

TEST_F(Monarchs, TableFileNamesMustStayInsideTheGameFolders)
{
    CGXCountry* c = Country(1);
    // One name is absolute and the other climbs out through the parent folder; both must stop the
    // load.
    for (const char* name : {"/etc/passwd", "../outside.txt"}) {
        auto parser = OpenRecord(std::string("country = { monarchtable = \"") + name + "\" }");
        parser->SetObject(c);
        EXPECT_NE(FatalOf([&] { c->ParseFields(*parser); }).find("game path"), std::string::npos) << name;
    }
}

TEST_F(Monarchs, CrowningTakesTheMonarchFromTheTableUnlessHeSleeps)
{
    CGXCountry* c = Country(1);
    auto* h = new CGXHistoricalMonarch;
    CGXID id(6, 40);
    h->Create(id);
    c->m_pMonarchTable->Append(h);
    // A dormant monarch stays in the table and the crowning event has no effect on the throne.
    h->monarchDormant = 1;
    CGXMonarchEvent crown(_CGXEVT_ACTIVATE_MONARCH_, c->GetID());
    crown.GetData()->monarch = id;
    c->Update(&crown);
    EXPECT_EQ(c->GetMonarch(), nullptr);
    h->monarchDormant = 0;
    // The same event succeeds once he is awake, which shows that the refused attempt did not
    // remove him from the table.
    c->Update(&crown);
    // The very same object is moved, not copied, and the table lets go of it, so he is never held
    // in both places.
    EXPECT_EQ(c->GetMonarch(), h);
    EXPECT_TRUE(c->m_pMonarchTable->IsEmpty());
}

}  // namespace
}  // namespace worldtest

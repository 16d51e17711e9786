// The construction markers of a province: progress, placement, tooltip and
// the saved record.
#include "nations/Construction.h"

#include <cstdio>
#include <cstring>

#include "foundation/Keywords.h"
#include "foundation/NewText.h"
#include "foundation/Parser.h"
#include "foundation/TextFormat.h"
#include "foundation/countrydb.h"
#include "sprites/GameMapBase.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/Timer.h"

// One buffer serves all markers: the text returned by GetInstantRollover lasts until the next
// marker is asked, so a caller that needs it longer must copy it.
char CGXConstruction::tooltip[CGXConstruction::kTooltipSize] = "";

namespace {

// The event types ParseFields schedules again for a missionary when a game is loaded.
constexpr int kMissionarySucceeds = 149, kMissionaryFails = 150;

// One row per kind: its tooltip title and where the bar sits under the
// picture (dx, dy; the picture's half height is added to dy).
struct Kind {
    int32_t action;
    const char* title;
    int32_t dx, dy;
};
// A kind missing here has no title or bar offset, and ParseFields refuses it when loading. A fleet
// shares its title with a fleet at a shipyard and differs in the offset alone.
constexpr Kind kKinds[] = {
    {CGXConstruction::kFortress, "CONSTRUCTIONFORT", 3, -18},
    {CGXConstruction::kArmy, "CONSTRUCTIONARMY", 1, -25},
    {CGXConstruction::kFleet, "CONSTRUCTIONNAVY", 1, -10},
    {CGXConstruction::kTradingPost, "CONSTRUCTIONTP", 4, -10},
    {CGXConstruction::kColony, "CONSTRUCTIONCOLONY", 4, -16},
    {CGXConstruction::kManufactory, "CONSTRUCTIONMAN", -3, -12},
    {CGXConstruction::kShipyard, "CONSTRUCTIONSHIPYARD", 1, -21},
    {CGXConstruction::kFleetAtShipyard, "CONSTRUCTIONNAVY", 1, -21},
    {CGXConstruction::kBarrack, "CONSTRUCTIONBARRACK", 1, -25},
    {CGXConstruction::kImprovement, "CONSTRUCTIONIMPROVEMENT", 0, -16},
    {CGXConstruction::kMissionary, "CONSTRUCTIONMISSIONAIR", 0, 0},
};

// Null for an unknown kind, which the callers turn into an empty title or a zero offset.
const Kind* KindOf(int action)
{
    for (const Kind& k : kKinds)
        if (k.action == action)
            return &k;
    return nullptr;
}

void Append(char* out, size_t size, const char* text)
{
    // The buffer must already hold a terminated string. Text that does not fit is cut off, and
    // with 9 characters in a buffer of 10 nothing more is added. A null text adds nothing.
    const size_t used = std::strlen(out);
    if (used + 1 >= size)
        return;
    std::snprintf(out + used, size - used, "%s", text ? text : "");
}

}  // namespace

bool CGXConstruction::IsKnownAction(int action) { return KindOf(action) != nullptr; }

const char* CGXConstruction::TitleKey(int action)
{
    const Kind* k = KindOf(action);
    return k ? k->title : "";
}

// Work starts today, so progress runs from the moment the marker is made. The marker owns its
// sprite, and level 0 leaves the sprite's own level untouched.
CGXConstruction::CGXConstruction(int a, int m, CDate end, int p, int32_t c, int l, bool s)
    : action(a), mask(m), province(p), country(c), level(l), success(s), startDate(Today()), endDate(end)
{
    sprite = new CUnitSprite;
    sprite->SetType(kUnitType);
    sprite->SetAction(a);
    if (l != 0)
        sprite->SetLevel(l);
}

// For loading: the sprite must exist before ParseFields, which sets its type and action and
// finally moves it.
CGXConstruction::CGXConstruction() : startDate(Today()) { sprite = new CUnitSprite; }

CGXConstruction::~CGXConstruction() { delete sprite; }

int CGXConstruction::ProgressAt(const CDate& today) const
{
    const int32_t start = startDate.GetDayOrdinal();
    const int32_t span = endDate.GetDayOrdinal() - start;
    // Work of no length is done.
    if (span == 0)
        return 100;
    // Fifteen days into a span of 60 give 25. The product is formed in 64 bits so that long spans
    // cannot overflow. The result is not limited: it is negative before the start and above 100
    // after the end.
    return static_cast<int>(static_cast<int64_t>(today.GetDayOrdinal() - start) * 100 / span);
}

int CGXConstruction::Update(CGXEvent* event) { return sprite ? sprite->Update(event) : 0; }

void CGXConstruction::RefreshBar()
{
    // The bar is brought up to date when it is drawn or tested for a hit, not by a daily event, so
    // a marker nobody looks at costs nothing.
    const int percent = ProgressAt(Today());
    // The bar is redrawn only when its whole percentage changes.
    if (percent != lastPercent) {
        bar.ReDraw(percent, static_cast<CGXCountryID>(country));
        ++barRedraws;
        lastPercent = percent;
    }
}

// Sprite and bar must move together. For a colony with a picture 40 high, the bar lands 4 to the
// right and 20 - 16 = 4 below the given point. Without a map sprite the height counts as 0.
void CGXConstruction::MoveTo(int px, int py)
{
    x = px;
    y = py;
    sprite->MoveTo(px, py);
    const Kind* k = KindOf(action);
    const int dx = k ? k->dx : 0;
    const int dy = k ? k->dy : 0;
    const int h = sprite->GetMapSprite() ? sprite->GetMapSprite()->GetHeight() : 0;
    bar.MoveTo(px + dx, py + h / 2 + dy);
}

int CGXConstruction::Draw(CGXDrawType type)
{
    // The marker shows when its mask shares at least one bit with the flags of the current map
    // mode.
    if ((CGameMapBase::MapMode.flags & mask) == 0)
        return 0;
    sprite->Draw(type);
    RefreshBar();
    bar.Draw(type);
    return 0;
}

bool CGXConstruction::Within(int px, int py)
{
    // The bar's empty part is opaque: what it shows decides the hit.
    RefreshBar();
    return bar.Within(px, py) || sprite->Within(px, py);
}

void CGXConstruction::FormatTooltip(char* out, size_t size, const CDate& today) const
{
    if (!out || size == 0)
        return;
    out[0] = '\0';
    Append(out, size, TextStrings.GetString(TitleKey(action)));
    // Work that is due today or overdue shows its title without any remaining time.
    if (!(endDate > today))
        return;
    const CDate left = endDate - today;
    // Days are dropped: one year, three months and 20 days read as 15 months. Less than a full
    // month gets a text of its own instead of a zero.
    const int months = left.year * 12 + left.month;
    if (months < 1) {
        Append(out, size, TextStrings.GetString("CONSTRUCTIONREMAIN2"));
        return;
    }
    char remain[kTooltipSize];
    FormatLocalised(remain, sizeof remain, "CONSTRUCTIONREMAIN", {months});
    Append(out, size, remain);
}

const char* CGXConstruction::GetInstantRollover(int px, int py)
{
    // Null tells the list to go on to its next marker.
    if (!Within(px, py))
        return nullptr;
    FormatTooltip(tooltip, sizeof tooltip, Today());
    return tooltip;
}

// ------------------------------------------------------------- record

CLScript* CGXConstruction::GetScript() { return static_cast<const CGXConstruction*>(this)->GetScript(); }

// The order counts when loading: ParseFields rejects an end date that comes before the id and the
// province, because it schedules the expiry as soon as it reads the date.
CLScript* CGXConstruction::GetScript() const
{
    auto* list = new CLSList;
    list->Append(new CLSymbol(TOK_ID, CGXID(GetID()).GetScript()));
    list->Append(new CLSymbol(TOK_ACTION, new CLInteger(action)));
    list->Append(new CLSymbol(TOK_PROVINCE, new CLInteger(province)));
    list->Append(new CLSymbol(TOK_FLAGS, new CLInteger(mask)));
    list->Append(new CLSymbol(TOK_STARTDATE, startDate.GetScript()));
    list->Append(new CLSymbol(TOK_ENDDATE, endDate.GetScript()));
    // Other kinds are saved without their level, so it is not restored for them.
    if (action == CGXConstruction::kMissionary)
        list->Append(new CLSymbol(TOK_LEVEL, new CLInteger(level)));
    list->Append(new CLSymbol(TOK_SUCCESS, new CLIdentifier(success ? TOK_YES : TOK_NO)));
    list->Append(new CLSymbol(TOK_X, new CLInteger(x)));
    list->Append(new CLSymbol(TOK_Y, new CLInteger(y)));
    // The country is saved as its tag, which ParseFields turns back into an id.
    list->Append(new CLSymbol(TOK_TAG, new CLIdentifier(CCountryDB::IDToTag(country))));
    return list;
}

// Reads the fields GetScript wrote and puts the events that belong to the marker back on the
// schedule. Returns 0 at the end of the block and -1 when the block, the id or a date cannot be
// read. Most fields that expect a number ignore any other value.
int CGXConstruction::ParseFields(CGXParser& parser)
{
    int px = 0, py = 0;
    bool haveId = false;
    int r;
    while ((r = parser.NextBlockStatement()) == 1) {
        const CToken& value = parser.GetRhs();
        const bool number = value.type == TOK_NUMBER;
        switch (parser.GetLhs().type) {
        case TOK_ID: {
            if (value.type != TOK_LBRACE)
                parser.ParseError("construction: No left curly");
            CGXID id;
            if (id.ParseFields(parser) == -1)
                return -1;
            // Two markers under one id would be one object to every
            // machine that cancels it.
            if (haveId || id == NOID || CGXDynamicObject::GetObjectFromID(DynamicID(id)))
                parser.ParseError("construction: id already in use");
            // Comes after the check for an existing object, which would otherwise find this very
            // marker under the id.
            Create(DynamicID(id));
            haveId = true;
            break;
        }
        case TOK_ACTION:
            // Refusing unknown kinds here means that the title and the bar offset can be found
            // later.
            if (!number || !IsKnownAction(ScriptTextToInt(value.text)))
                parser.ParseError("construction: unknown action");
            action = ScriptTextToInt(value.text);
            sprite->SetType(kUnitType);
            sprite->SetAction(action);
            break;
        case TOK_LEVEL:
            if (number) {
                level = ScriptTextToInt(value.text);
                if (level != 0)
                    sprite->SetLevel(level);
            }
            break;
        case TOK_PROVINCE:
            if (number) {
                const int p = ScriptTextToInt(value.text);
                if (p < 1 || p > 2019)
                    parser.ParseError("construction: province out of range");
                province = p;
            }
            break;
        case TOK_FLAGS:
            if (number)
                mask = ScriptTextToInt(value.text);
            break;
        case TOK_STARTDATE:
            if (value.type != TOK_LBRACE)
                parser.ParseError("construction: No left curly");
            if (startDate.ParseFields(parser) == -1)
                return -1;
            break;
        case TOK_ENDDATE: {
            if (value.type != TOK_LBRACE)
                parser.ParseError("construction: No left curly");
            if (endDate.ParseFields(parser) == -1)
                return -1;
            // The expiry needs the id and the province, which the writer
            // puts first.
            if (!haveId || province == 0)
                parser.ParseError("construction: enddate before id and province");
            // Scheduled locally, because each machine that loads the game removes its own marker.
            // The event is addressed to the province and names the marker by id, so both must be
            // known by now.
            auto* e = new CGXConstructionSpriteEvent(_CGXEVT_EXPIRE_CONSTRUCTION_,
                                                     CGXID(kIdTypeProvince, static_cast<uint32_t>(province)));
            e->GetData()->construction = GetID();
            e->GetData()->province = province;
            ScheduleLocalEvent(e, endDate);
            break;
        }
        case TOK_SUCCESS:
            // Anything other than a yes counts as failure.
            success = value.type == TOK_YES;
            break;
        case TOK_X:
            if (number)
                px = ScriptTextToInt(value.text);
            break;
        case TOK_Y:
            if (number)
                py = ScriptTextToInt(value.text);
            break;
        case TOK_TAG: {
            const int id = CCountryDB::TagToID(value.text);
            if (id <= 0)
                parser.ParseError("construction: unknown tag");
            country = id;
            break;
        }
        default:
            parser.ParseError("construction: Unexpected field");
        }
    }
    if (r == -1)
        return -1;
    // A zero action or province means that the field was absent, since neither is a valid value in
    // the record.
    if (!haveId || action == 0 || province == 0)
        parser.ParseError("construction: id, action or province missing");
    // Done last because the bar's place depends on the action and the picture, and the coordinates
    // may have come before either.
    MoveTo(px, py);
    // A missionary's outcome lives only on the host's schedule.
    if (action == CGXConstruction::kMissionary && CGXGame::IsHost()) {
        // The outcome was drawn before the game was saved, so the stored success flag chooses the
        // event and loading again does not change the result. It carries no marker id; the marker
        // goes by the expiry scheduled above.
        auto* e = new CGXColonisationEvent(success ? kMissionarySucceeds : kMissionaryFails,
                                           CGXID(kIdTypeCountry, static_cast<uint32_t>(country)));
        e->GetData()->province = province;
        e->GetData()->construction = NOID;
        ScheduleGlobalEvent(e, endDate);
    }
    return 0;
}

// ------------------------------------------------------------- the list

CGXConstruction* CGXConstructionList::Add(int action, int px, int py, int mask, CDate endDate, int province,
                                          int32_t country, int level, bool success)
{
    auto* c = new CGXConstruction(action, mask, endDate, province, country, level, success);
    c->MoveTo(px, py);
    // Fleets and shipyards go to the end and everything else to the front. Draw walks from the
    // front, so the naval markers are painted last, over the others, while GetInstantRollover asks
    // them last.
    if (action == CGXConstruction::kFleet || action == CGXConstruction::kShipyard || action == CGXConstruction::kFleetAtShipyard)
        Append(c);
    else
        Prepend(c);
    return c;
}

int CGXConstructionList::Update(CGXEvent* event)
{
    for (auto it = Begin(); !it.IsEnd(); it = it.Next())
        (*it)->Update(event);
    return 0;
}

int CGXConstructionList::Draw(CGXDrawType type)
{
    for (auto it = Begin(); !it.IsEnd(); it = it.Next())
        (*it)->Draw(type);
    return 0;
}

const char* CGXConstructionList::GetInstantRollover(int px, int py)
{
    // The first marker hit supplies the text, so where several overlap the one nearest the front
    // of the list wins.
    for (auto it = Begin(); !it.IsEnd(); it = it.Next())
        if (const char* text = (*it)->GetInstantRollover(px, py))
            return text;
    return nullptr;
}

bool CGXConstructionList::IsColonial() const
{
    for (auto it = Begin(); !it.IsEnd(); it = it.Next())
        if ((*it)->IsColonial())
            return true;
    return false;
}

CGXConstruction* CGXConstructionList::Find(const CGXID& id) const
{
    // Null when no marker in this list has the id, so callers must test the result.
    for (auto it = Begin(); !it.IsEnd(); it = it.Next())
        if ((*it)->GetID() == id)
            return *it;
    return nullptr;
}

/*
 * Books a loan's monthly interest between borrower and lender, raises the extension request when
 * the loan falls due, and turns the loan into script and back. Update looks both countries up by
 * id on each call, so no country pointer outlives a country that has vanished. GetScript and
 * ParseFields use the same keys, and extensionAsked is not among them, so a loan read back after
 * its expiry asks again.
 */
#include "world/Loans.h"

#include "foundation/Parser.h"
#include "foundation/Script.h"
#include "foundation/countrydb.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/Timer.h"
#include "nations/Country.h"

const CGXID LENDER_NONE(kIdTypeCountry, 0);
const CGXID LENDER_BANK(kIdTypeCountry, 12);

namespace {

// A foreign id type, a number beyond the table and an empty slot all come back as null, so callers
// need one test.
CGXCountry* CountryOf(const CGXID& id)
{
    if (id.type != kIdTypeCountry || id.number >= static_cast<uint32_t>(CGXCountry::kSlots))
        return nullptr;
    return CGXCountry::_pCountry[id.number];
}

}  // namespace

int CGXLoan::Update(CGXEvent* event)
{
    CGXCountry* borrower = CountryOf(owner);
    if (!borrower)
        return 1;
    // For a bank loan a null lending country is normal; for other loans it means the lender is
    // gone and the loan ends.
    CGXCountry* lending = IsBankLoan() ? nullptr : CountryOf(lender);
    if (!IsBankLoan() && !lending)
        return 1;
    if (event && event->GetType() == _CGXEVT_TIMER_MONTH_) {
        // The interest is a yearly percentage, so 1200 is 12 months times 100: 200 at 6 percent
        // costs 200 * 6 / 1200 = 1.0 a month.
        const float monthly = static_cast<float>(amount) * static_cast<float>(interest) / 1200.0f;
        borrower->AddExpense(14, monthly);  // EXPENSEINTEREST
        if (lending)
            lending->AddIncome(6, monthly);  // INCOMELOAN
    }
    // Tested after the booking above, so interest keeps running while the request is pending.
    if (extensionAsked)
        return 0;
    const CDate today = Today();
    if (today >= expiryDate) {
        auto* ask = new CGXLoanEvent(_CGXEVT_ASKEXTENDLOAN_, owner);
        CGXLoanEventData* data = ask->GetData();
        data->loan = GetID();
        data->lender = lender;
        data->amount = static_cast<float>(amount);
        data->interest = interest;
        data->date = today;
        data->owner = static_cast<int32_t>(owner.number);
        // Set before the event goes out, so an Update that runs while it is being handled does not
        // ask again.
        extensionAsked = 1;
        ProcessLocalEvent(ask);
    }
    return 0;
}

CLScript* CGXLoan::GetScript() const
{
    auto* list = new CLSList;
    // A loan read without an id has none; written as the empty id it would
    // register under it when read back, and a second such loan would clash.
    if (GetID() != NOID)
        list->Append(new CLSymbol(TOK_ID, GetID().GetScript()));
    if (IsBankLoan())
        list->Append(new CLSymbol(TOK_TAG, new CLIdentifier(TOK_BANK)));
    else
        list->Append(new CLSymbol(TOK_TAG, new CLIdentifier(CCountryDB::IDToTag(static_cast<int>(lender.number)))));
    // A record may leave out interest or amount (then 0); writing that 0
    // would make a record the reader refuses, so it stays left out.
    if (interest != 0)
        list->Append(new CLSymbol(TOK_INTEREST, new CLInteger(interest)));
    if (amount != 0)
        list->Append(new CLSymbol(TOK_AMOUNT, new CLInteger(amount)));
    list->Append(new CLSymbol(TOK_EXPIRYDATE, expiryDate.GetScript()));
    return list;
}

int CGXLoan::ParseFields(CGXParser& parser)
{
    int r;
    while ((r = parser.NextBlockStatement()) == 1) {
        const CToken& value = parser.GetRhs();
        switch (parser.GetLhs().type) {
        case TOK_INTEREST:
            if (value.type == TOK_NUMBER)
                interest = ScriptTextToInt(value.text);
            // The field itself is tested, so on a first read a value that is no number leaves 0
            // and is refused too.
            if (interest < 1 || interest > 1000)
                parser.ParseError("interest cant be below 1 or > 1000 \n");
            break;
        case TOK_AMOUNT:
            if (value.type == TOK_NUMBER)
                amount = ScriptTextToInt(value.text);
            if (amount < 1)
                parser.ParseError("amount cant be below 1 $");
            break;
        case TOK_ID: {
            if (value.type != TOK_LBRACE)
                parser.ParseError("No left curly");
            CGXID id;
            if (id.ParseFields(parser) == -1)
                return -1;
            Create(id);
            break;
        }
        case TOK_TAG:
            if (value.type == TOK_BANK)
                lender = LENDER_BANK;
            else
                lender = CGXID(kIdTypeCountry, static_cast<uint32_t>(CCountryDB::TagToID(value.text)));
            break;
        case TOK_EXPIRYDATE:
            if (value.type != TOK_LBRACE)
                parser.ParseError("No left curly");
            if (expiryDate.ParseFields(parser) == -1)
                return -1;
            break;
        default:
            // Other keys are ignored; a block under one is skipped whole.
            if (value.type == TOK_LBRACE) {
                // Token by token: a skipped block may hold plain value lists.
                if (parser.SkipBlock() == -1)
                    return -1;
            }
            break;
        }
    }
    // LENDER_NONE is the default, so this catches a record without a tag as well as a tag that
    // resolves to country 0.
    if (lender == LENDER_NONE)
        parser.ParseError("Must specify an owner of a loan \n");
    return r;
}

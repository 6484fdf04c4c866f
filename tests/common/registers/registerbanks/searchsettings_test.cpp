/*
 * Runs one round for the currency list and two for the contract list, to show that a search is
 * written to the ini file only while its preference box is ticked. Each round searches unticked,
 * searches again ticked, and then makes a second list, which must open with the kept text. The
 * rounds use the same ini file, so each has to empty what it kept before the next begins.
 */
#include "common/dbcore/eelistused.h"
#include "common/registers/contracts.h"
#include "common/registers/currencies.h"
#include "common/shell/inifiles.h"
#include "tests/common/registers/registerbanks/banksite.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <memory>

namespace
{

class RegisterSearchSettings : public RegisterBanksSuite
{
};

} // namespace

// The currency and contract lists keep their last search in a section of
// their own, and only while the user's preference says so.
TEST_F(RegisterSearchSettings, KeptOnlyWhileThePreferenceIsTicked)
{
    TfmEelistused preferences;
    const struct {
        const char *what;
        // A pointer to member picks the preference box, so one loop can tick a different box in
        // each case.
        QCheckBox *TfmEelistused::*box;
        const char *section;
        const char *key;
        std::function<TfmListTransBaas *()> make;
        std::function<QLineEdit *(TfmListTransBaas &)> edit;
        const char *text;
    } cases[] = {
        { "currencies", &TfmEelistused::cbSalvestaValuuta, "AVALUUTA_OTSING", "KOOD",
            [this] { return TfmListBaas::NewList<TfmValuutadList>(nullptr, 0, true, &dm->trBaasAndmed); },
            [](TfmListTransBaas &l) { return static_cast<TfmValuutadList &>(l).edID; }, "GBP" },
        { "contracts", &TfmEelistused::cbSalvestaLeping, "ALEPINGUD_OTSING", "NIMI",
            [this] { return TfmListBaas::NewList<TfmLepingudList>(nullptr, 0, true, &dm->trBaasAndmed); },
            [](TfmListTransBaas &l) { return static_cast<TfmLepingudList &>(l).edNimi; }, "rendi" },
        { "contract ids", &TfmEelistused::cbSalvestaLeping, "ALEPINGUD_OTSING", "NUMBER",
            [this] { return TfmListBaas::NewList<TfmLepingudList>(nullptr, 0, true, &dm->trBaasAndmed); },
            [](TfmListTransBaas &l) { return static_cast<TfmLepingudList &>(l).edID; }, "2" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Opens the ini file anew on each call, so it sees what the last search wrote.
        const auto kept = [&c] {
            return TIniFile(GetIniFileName())
                .ReadString(QLatin1String(c.section), QLatin1String(c.key), QString());
        };
        (preferences.*c.box)->setChecked(false);
        std::unique_ptr<TfmListTransBaas> list(c.make());
        c.edit(*list)->setText(QLatin1String(c.text));
        list->btOtsi->click();
        EXPECT_TRUE(kept().isEmpty());

        (preferences.*c.box)->setChecked(true);
        list->btOtsi->click();
        EXPECT_EQ(kept(), QLatin1String(c.text));
        std::unique_ptr<TfmListTransBaas> again(c.make());
        EXPECT_EQ(c.edit(*again)->text(), QLatin1String(c.text));

        // Cleared for the next lists of the installation.
        c.edit(*again)->clear();
        // Searched while the box is still ticked, so that the emptied text is what gets kept. Both
        // contract cases use one section, and a leftover "rendi" would come up in the next list.
        again->btOtsi->click();
        (preferences.*c.box)->setChecked(false);
    }
}

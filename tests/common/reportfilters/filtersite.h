/*
 * Gives report filter tests an open company with its data module, preferences window, finder and
 * scripted message boxes. opened() builds these around the company the base suite has opened, and
 * closing() takes them down in reverse order. The static helpers tie check boxes to a filter and
 * read back what was saved, from an ini file or as key=value lines.
 */
#pragma once

#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/reportfilters/baasfil.h"
#include "common/shell/inifiles.h"
#include "common/shell/savecomplist.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

namespace reportfilterstest
{

// A company with a setup parameter, a second one, the preferences window,
// the finder and the scripted boxes: what a report command has around its
// filter.
class FilterSite : public companytest::CompanySuite<FilterSite>
{
public:
    static void makeCompanies()
    {
        // The value has a blank on either side, so code that uses it untrimmed gets something
        // other than 01.01.2024.
        addCompany({ .code = QStringLiteral("RPF"),
            .file = QStringLiteral("rpf.fdb"),
            .seed = { QStringLiteral("insert into SETUP_PARAMS (PARAM_ID, PARAM_NAME, PARAM_STR_VALUE) "
                                     "values (1, 'ARU_ALGUS', ' 01.01.2024 ')") } });
        addCompany({ .code = QStringLiteral("RPG"), .file = QStringLiteral("rpg.fdb") });
    }

protected:
    void opened() override
    {
        dmTolvarMainData = dm.get();
        dm->UserIsAdmin = true;
        dm->LoadPresentationCurrencies();
        // Made before the window and the finder and released after them, so a box shown while
        // either is built or destroyed still meets the scripted service.
        boxes = std::make_unique<ui::ScriptedScope>();
        (*boxes)->setFailureHandler([](const QString &what) { ADD_FAILURE() << what.toStdString(); });
        prefs = std::make_unique<TfmEelistused>();
        prefs->cbAruFirmaEraldi->setChecked(true);
        finder = std::make_unique<TdmOtsija>(*dm);
    }
    void closing() override
    {
        finders::ClearChoosers();
        finder.reset();
        prefs.reset();
        boxes.reset();
        // Cleared only while it still points at this module; a pointer set elsewhere in the
        // meantime stays.
        if (dmTolvarMainData == dm.get()) dmTolvarMainData = nullptr;
    }

    ui::ScriptedUiService &ui() { return **boxes; }

    // Saving on or off, separately or in the shared section.
    static void setBoxes(QCheckBox *save, QCheckBox *separate, bool saving, bool separately)
    {
        save->setChecked(saving);
        separate->setChecked(separately);
    }
    template <class Filter> static void bind(Filter &filter, QCheckBox *save, QCheckBox *separate)
    {
        filter.SalvestamiseJuhtbox = save;
        filter.EraldiSalvestamiseJuhtbox = separate;
    }

    static QString stored(const QString &file, const QString &section, const QString &key)
    {
        // The fallback text tells a missing key from one stored with an empty value.
        return TUTF8IniFile(file).ReadString(section, key, QStringLiteral("<none>"));
    }
    QString companyFile() const { return GetCompanyIniFileName(dm->CompanyCode); }

    // The key=value lines the filter gives a report window.
    static QStringList linkLines(TfmBaasFil &filter)
    {
        // The list starts with one line, so the result shows whether SaveParams clears it or only
        // appends.
        QStringList lines { QStringLiteral("left over") };
        filter.SaveParams(&lines);
        return lines;
    }
    static QStringList keysOf(const QStringList &lines)
    {
        QStringList keys;
        // Takes the text up to the first '=': A=b=c gives A, and a line without '=' is kept whole.
        for (const QString &line : lines)
            keys << line.section(QLatin1Char('='), 0, 0);
        return keys;
    }

    std::unique_ptr<ui::ScriptedScope> boxes;
    std::unique_ptr<TfmEelistused> prefs;
    std::unique_ptr<TdmOtsija> finder;
};

} // namespace reportfilterstest

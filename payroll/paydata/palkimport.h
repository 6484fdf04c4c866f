#pragma once

#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

class TdmTooPalkFirma;
class TEHTextFileImp;

// The pay period an import writes into.
struct TPalkImportPeriood {
    int Id = 0;
    QString Name;
    QDate Start, End;
};

// Lets the user choose an unconfirmed pay period, positioned on the one of
// the last import; false on cancel. The main window gives it, since only it
// has the period list.
using TPalkImportPeriodChooser = std::function<bool(TPalkImportPeriood &chosen)>;

// The run of one import of performed work units into a pay period: the
// period and the file chosen, the outside codes of persons and work units
// mapped to the program's, and the rows written. Everything the run writes
// or deletes is one transaction of its own: committed when the run
// succeeds, rolled back on cancel, on the errors it finds and on any error
// that escapes, so a file is imported whole or not at all.
class TdmPalkImportBaas : public QObject
{
public:
    explicit TdmPalkImportBaas(TdmTooPalkFirma &palk, QObject *owner = nullptr);
    ~TdmPalkImportBaas() override;

    TdmTooPalkFirma &Palk() const { return *m_palk; }

    TPalkImportPeriodChooser PeriodChooser;
    // Called after a committed run that changed rows, so that an open list
    // of performed work units reads them again.
    std::function<void()> OnChanged;

    db::Transaction trImport;
    db::SqlStatement sqlLisaTehtudTooYhik;
    db::SqlStatement sqlExtIsikuKaardiVaste;
    db::SqlStatement sqlExtTooYhikuVaste;
    ui::FileRequest odImportTxt;

    // True when rows were written or deleted and committed.
    bool Import();

    bool Running() const { return m_runMarker != 0; }
    const TPalkImportPeriood &Periood() const { return m_period; }
    bool Daily() const { return m_daily; }

protected:
    // Reads the chosen file and writes its rows; true when rows were
    // written or deleted.
    virtual bool ReadAndWrite() = 0;
    // The file dialog; false on cancel.
    virtual bool ChooseFile();

    bool BeginImport();
    void EndImport(bool success);
    bool ChoosePeriodAndFile();
    bool ChoosePeriod();
    // The valid person card of an outside id; 0 when none.
    int FindPerson(const QString &extId);
    // The work unit of an outside code and its public-holiday variant
    // (which may be empty); false when no unit has the code.
    bool FindWorkUnit(const QString &extCode, QString &unit, QString &holidayUnit);
    // The period's rows of earlier imports go; true when there were some.
    bool DeleteEarlierImport();
    void AddRow(const QString &unit, int person, int contract, int project, const QString &object,
        const QDate &endDay, const QDate &startDay, const QString &explanation, double quantity);
    void NotifyChanged();

    QString m_dialogTitle;
    QString m_fileName;

private:
    TdmTooPalkFirma *m_palk;
    TPalkImportPeriood m_period;
    int m_runMarker = 0;
    bool m_changed = false;
    bool m_daily = false;
    QHash<QString, int> m_persons;
};

// The roster file of an outside rostering system: a header row, one row per
// person by the outside id in "3LC", and for each day of the period's
// month the hours of four kinds of work ("5-BLH": day 5, kind BLH) as
// hours:minutes, with each kind's total in "Total-<kind>" when given. Work
// on public holidays is written a second time under the holiday variant of
// the kind's work unit.
class TdmPalkImport1 : public TdmPalkImportBaas
{
public:
    explicit TdmPalkImport1(TdmTooPalkFirma &palk, QObject *owner = nullptr);
    ~TdmPalkImport1() override;

    std::unique_ptr<TEHTextFileImp> tiImportija;

    // The four kinds of work, in the order they are checked and written;
    // also the outside codes of their work units.
    static const QStringList &Kinds();

protected:
    bool ReadAndWrite() override;
    bool ChooseFile() override;
};

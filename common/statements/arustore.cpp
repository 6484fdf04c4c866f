#include "common/statements/arustore.h"

#include "common/shell/helperfun.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/uiservice.h"

#include <QFile>
#include <QSaveFile>

namespace
{

void aruNoRecord()
{
    ui::ShowError(QStringLiteral("Ei leia sobivat aruannet andmebaasis"));
}

void aruSetDate(db::Param &p, double value)
{
    if (rtl::dateOf(value) <= 0)
        p.Clear();
    else
        p.setAsDate(rtl::toQDate(value));
}

} // namespace

QString AruFileFilter()
{
    return QStringLiteral("Aruande failid (*.qra)|*.qra|Kõik failid (*.*)|*.*");
}

QString AruFileExt()
{
    return QStringLiteral("qra");
}

bool LoadAruanneFromDb(TAruanne &aru, db::Transaction &tr, qint32 aruId, qint32 historyId, bool withChart)
{
    db::TransactionScope scope(tr, db::TransactionScope::Join);
    db::SqlStatement q(&tr);
    QString sql = QStringLiteral("select ARU_BIN, ARU_ID, ARU_NIMI, ARU_TIITEL");
    if (withChart) sql += QStringLiteral(", KPLAAN_ID");
    if (historyId > 0)
        sql += QStringLiteral(" from ARU_TIITEL_AJALUGU where ARU_TIITEL_AJALUGU_ID = :ID");
    else
        sql += QStringLiteral(" from ARU_TIITEL where ARU_ID = :ID");
    q.setSQL(sql);
    q.ParamByName(QStringLiteral("ID")).setAsInteger(historyId > 0 ? historyId : aruId);
    q.ExecQuery();
    if (q.Eof()) {
        q.Close();
        scope.rollback();
        aruNoRecord();
        return false;
    }
    try {
        aru.LoadFromBytes(q.IsNull(0) ? QByteArray() : q.AsBytes(0));
        if (withChart) aru.KPLAAN_ID = q.IsNull(4) ? QString() : q.AsString(4).trimmed();
        q.Close();
        scope.commit();
        return true;
    } catch (const EAppError &) {
    } catch (const db::DbError &) {
    }
    q.Close();
    scope.rollback();
    return false;
}

bool SaveAruanneToDb(const TAruanne &aru, db::Transaction &tr, qint32 aruId, bool withChart)
{
    db::TransactionScope scope(tr, db::TransactionScope::Join);
    db::SqlStatement q(&tr);
    q.setSQL(QStringLiteral("select ARU_NIMI, ARU_TIITEL from ARU_TIITEL where ARU_ID = :ID with lock"));
    q.ParamByName(QStringLiteral("ID")).setAsInteger(aruId);
    q.ExecQuery();
    if (q.Eof()) {
        q.Close();
        scope.rollback();
        aruNoRecord();
        return false;
    }
    const QString storedName = q.IsNull(0) ? QString() : q.AsString(0).trimmed();
    const QString storedTitle = q.IsNull(1) ? QString() : q.AsString(1).trimmed();
    q.Close();
    QString subject;
    if (!storedName.isEmpty() && storedName != aru.AruNimi.trimmed())
        subject = QStringLiteral("Aruande nimi");
    if (!storedTitle.isEmpty() && storedTitle != aru.AruTiitel.trimmed())
        subject = QStringLiteral("Aruande tiitel");
    if (!subject.isEmpty()) {
        // The question waits on the user: nothing of ours is held meanwhile.
        scope.rollback();
        const int answer = ui::messageBox(ui::mtWarning, ui::titleWarning(),
            subject + QStringLiteral(" ei ole sama andmebaasis valituga.\n Kas kirjutame olemasoleva üle?"),
            ui::mbYesNo);
        if (answer != ui::mrYes) return false;
    }
    db::TransactionScope write(tr, db::TransactionScope::Join);
    try {
        QString sql = QStringLiteral("update ARU_TIITEL set ARU_NIMI = :NIMI, ARU_TIITEL = :TIITEL, "
                                     "KEHTIV_ALATES = :ALATES, KEHTIV_KUNI = :KUNI, ARU_BIN = :BIN");
        if (withChart) sql += QStringLiteral(", KPLAAN_ID = :KPLAAN_ID");
        sql += QStringLiteral(" where ARU_ID = :ID");
        db::SqlStatement upd(&tr);
        upd.setSQL(sql);
        upd.ParamByName(QStringLiteral("NIMI")).setAsString(aru.AruNimi);
        upd.ParamByName(QStringLiteral("TIITEL")).setAsString(aru.AruTiitel);
        aruSetDate(upd.ParamByName(QStringLiteral("ALATES")), aru.KehtivAlates);
        aruSetDate(upd.ParamByName(QStringLiteral("KUNI")), aru.KehtivKuni);
        upd.ParamByName(QStringLiteral("BIN")).setAsBytes(aru.SaveToBytes());
        if (withChart) {
            if (aru.KPLAAN_ID.trimmed().isEmpty())
                upd.ParamByName(QStringLiteral("KPLAAN_ID")).Clear();
            else
                upd.ParamByName(QStringLiteral("KPLAAN_ID")).setAsString(aru.KPLAAN_ID.trimmed());
        }
        upd.ParamByName(QStringLiteral("ID")).setAsInteger(aruId);
        upd.ExecQuery();
        if (write.ownsTransaction())
            write.commit();
        else
            tr.CommitRetaining();
        return true;
    } catch (const db::DbError &) {
        write.rollback();
        return false;
    }
}

bool LoadAruanneFromFile(TAruanne &aru, const QString &fileName)
{
    QFile file(fileName);
    try {
        if (!file.open(QIODevice::ReadOnly))
            throw EAppError(QStringLiteral("Faili ei saa avada: ") + fileName + QStringLiteral(" (")
                + file.errorString() + QLatin1Char(')'));
        aru.LoadFromStream(file);
        return true;
    } catch (...) {
        ui::showCurrentException();
        return false;
    }
}

bool SaveAruanneToFile(const TAruanne &aru, const QString &fileName)
{
    // Written aside and renamed over, so a failed write leaves the old file whole.
    QSaveFile file(fileName);
    try {
        if (!file.open(QIODevice::WriteOnly))
            throw EAppError(QStringLiteral("Faili ei saa kirjutada: ") + fileName + QStringLiteral(" (")
                + file.errorString() + QLatin1Char(')'));
        aru.SaveToStream(file);
        if (!file.commit())
            throw EAppError(QStringLiteral("Faili ei saa kirjutada: ") + fileName + QStringLiteral(" (")
                + file.errorString() + QLatin1Char(')'));
        return true;
    } catch (...) {
        ui::showCurrentException();
        return false;
    }
}

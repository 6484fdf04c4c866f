// Transaction kinds that point at a posting description, screen form or
// print form, and re-pointing them from the general one to the company's
// own copy.

#include "common/dbcore/translinks.h"
#include "common/dbcore/generalchart.h"
#include "common/dbcore/maindata.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"

namespace
{

struct LinkColumns {
    QStringList ids, owns; // the second print-form pair first
    QString caption;
};

bool linkColumns(int linkKind, LinkColumns &columns)
{
    QString id, name, own, caption;
    int count = 0;
    if (!TGeneralChartModule::DescribeLinkedTransactionKind(linkKind, id, name, own, count, caption))
        return false;
    for (int pair = count; pair >= 1; --pair) {
        const QString suffix = pair > 1 ? QStringLiteral("_%1").arg(pair) : QString();
        columns.ids << id + suffix;
        columns.owns << own + suffix;
    }
    columns.caption = caption;
    return true;
}

} // namespace

int TTransLinksModule::FindLinkedTransactionKinds(int linkKind, int id, int ownFlag,
    db::Transaction &transaction, const QString &name, const QString &question, const QString &skipCode)
{
    LinkColumns columns;
    if (!linkColumns(linkKind, columns)) return -1;
    const bool listMode = !name.isEmpty();

    QStringList alternatives;
    for (int i = 0; i < columns.ids.size(); ++i)
        alternatives << QStringLiteral("(%1 = :ID AND %2 = :OMA)").arg(columns.ids.at(i), columns.owns.at(i));
    if (linkKind == 3)
        alternatives << QStringLiteral("EXISTS (SELECT 1 FROM TEH_LIIK_TRYKIVORMID V\n"
                                       "  WHERE V.TEH_LIIK_KOOD = TEH_LIIK.TEH_LIIK_KOOD\n"
                                       "    AND V.TRYKIVORM_ID = :ID AND V.TRYKIVORM_OMA = :OMA)");
    QString sql = listMode
        ? QStringLiteral("SELECT TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD FROM TEH_LIIK\n")
        : QStringLiteral("SELECT COUNT(TEH_LIIK_KOOD) FROM TEH_LIIK\n");
    sql += QStringLiteral("WHERE (") + alternatives.join(QStringLiteral("\n  OR ")) + QLatin1Char(')');
    const QString skip = skipCode.trimmed();
    if (!skip.isEmpty()) sql += QStringLiteral("\nAND TEH_LIIK_KOOD <> CAST(:JATA_VALJA AS VARCHAR(100))");
    if (listMode) sql += QStringLiteral("\nORDER BY TEH_LIIK_KOOD");

    transaction.ensureStarted();
    db::SqlStatement statement(&transaction);
    statement.setSQL(sql);
    statement.ParamByName(QStringLiteral("ID")).setAsInteger(id);
    statement.ParamByName(QStringLiteral("OMA")).setAsInteger(ownFlag);
    if (!skip.isEmpty()) statement.ParamByName(QStringLiteral("JATA_VALJA")).setAsString(skip);
    statement.ExecQuery();
    if (!listMode) {
        const int count = statement.Eof() ? 0 : statement.AsInteger(0);
        statement.Close();
        return count;
    }
    int found = 0;
    QString lines;
    while (!statement.Eof()) {
        ++found;
        lines += QStringLiteral("\n* ") + statement.AsString(0).trimmed() + QStringLiteral(" (")
            + statement.AsString(2).trimmed() + QStringLiteral("): ") + statement.AsString(1);
        statement.Next();
    }
    statement.Close();

    if (found > 0) {
        QString text = columns.caption + QStringLiteral(" '") + name
            + QStringLiteral("'\n\nSeotud tehinguliigid:") + lines;
        if (!question.isEmpty()) {
            text += QStringLiteral("\n\n") + question;
            if (ui::messageBox(ui::mtConfirmation, QStringLiteral("Kinnita"), text, ui::mbYesNo) != ui::mrYes)
                return -1;
        } else {
            ui::messageBox(ui::mtInformation, QStringLiteral("Teade"), text, ui::mbOK);
        }
    } else if (question.isEmpty()) {
        ui::ShowMessage(QStringLiteral("Ei leidnud midagi"));
    }
    return found;
}

bool TTransLinksModule::UpdateLinkedTransactionKinds(
    int linkKind, int oldId, int newId, db::Transaction &transaction, const QString &skipCode)
{
    LinkColumns columns;
    if (!linkColumns(linkKind, columns)) return false;
    const QString skip = skipCode.trimmed();
    transaction.ensureStarted();
    const auto run = [&](const QString &table, const QString &idColumn, const QString &ownColumn) {
        QString sql = QStringLiteral("UPDATE %1 SET %2 = :UUS, %3 = 2 WHERE %2 = :VANA AND %3 = 1")
                          .arg(table, idColumn, ownColumn);
        if (!skip.isEmpty()) sql += QStringLiteral(" AND TEH_LIIK_KOOD <> CAST(:JATA_VALJA AS VARCHAR(100))");
        db::SqlStatement statement(&transaction);
        statement.setSQL(sql);
        statement.ParamByName(QStringLiteral("UUS")).setAsInteger(newId);
        statement.ParamByName(QStringLiteral("VANA")).setAsInteger(oldId);
        if (!skip.isEmpty()) statement.ParamByName(QStringLiteral("JATA_VALJA")).setAsString(skip);
        statement.ExecQuery();
    };
    for (int i = 0; i < columns.ids.size(); ++i)
        run(QStringLiteral("TEH_LIIK"), columns.ids.at(i), columns.owns.at(i));
    if (linkKind == 3)
        run(QStringLiteral("TEH_LIIK_TRYKIVORMID"), QStringLiteral("TRYKIVORM_ID"),
            QStringLiteral("TRYKIVORM_OMA"));
    return true;
}

bool TTransLinksModule::PropagateDescriptionLinks(
    int linkKind, int oldId, const QString &name, int newId, db::Transaction &transaction)
{
    const int found = FindLinkedTransactionKinds(linkKind, oldId, 1, transaction, name,
        QStringLiteral("Muudame seosed ka nendel tehinguliikidel?"), QString());
    if (found == 0) return true;
    if (found < 0) return false;
    return UpdateLinkedTransactionKinds(linkKind, oldId, newId, transaction, QString());
}

void TTransLinksModule::quTehLiikNewRecord(db::DataSet &dataSet)
{
    dataSet.FieldByName(QStringLiteral("DEFAULT_IN"))->setAsInteger(1);
    dataSet.FieldByName(QStringLiteral("TELL_OPT"))->setAsInteger(0);
}

void TTransLinksModule::quTehLiikAfterOpen(db::DataSet &dataSet)
{
    // The code is compared as typed elsewhere: never padded with blanks.
    if (db::Field *code = dataSet.FindField(QStringLiteral("ISTAT_TEH_LIIK_KOOD"))) {
        code->OnGetText = [](const db::Field &f, bool) {
            return f.IsNull() ? QString() : f.Value().toString().trimmed();
        };
        code->OnSetText = [](db::Field &f, const QString &text) {
            const QString trimmed = text.trimmed();
            if (trimmed.isEmpty())
                f.Clear();
            else
                f.setAsString(trimmed);
        };
    }
}

#include "warehouse/documents/ldokwindow.h"

#include "common/exchange/textimport.h"
#include "common/exchange/txtdataimpsetup.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"
#include "warehouse/documents/applygriddesc.h"
#include "warehouse/documents/ldokdesktop.h"

#include <QAction>
#include <QMenu>
#include <QSet>
#include <QTableView>

namespace
{

// A line the import cannot take: the rows of the import are taken back.
struct TImportRefused {
    QString Reason; // empty: the user stopped it and has been told already
};

// The pair's name, the caption, before "="; its value, the file column, after.
QString importPairName(const QString &pair)
{
    const qsizetype eq = pair.indexOf(QLatin1Char('='));
    return eq < 0 ? pair : pair.left(eq);
}

QString importPairValue(const QString &pair)
{
    const qsizetype eq = pair.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : pair.mid(eq + 1);
}

// The file column of the caption at that position: the first pair of that
// caption decides, so two grid columns of one caption read the same column.
QString importColumnOf(const QStringList &pairs, int index)
{
    const QString name = importPairName(pairs.at(index));
    for (const QString &pair : pairs)
        if (importPairName(pair) == name) return importPairValue(pair);
    return QString();
}

QSet<qint64> importRowIds(db::DataSet &rows)
{
    QSet<qint64> ids;
    if (rows.IsEmpty()) return ids;
    rows.First();
    for (; !rows.Eof(); rows.Next())
        ids.insert(rows.FieldByName(QStringLiteral("L_DOK_READ_ID"))->AsLargeInt());
    return ids;
}

// Takes back every row that is not among those the document had: the rows
// go the way the user deletes them, so the totals and the head follow.
void importRemoveAdded(db::DataSet &rows, const QSet<qint64> &before)
{
    if (rows.Editing()) rows.Cancel();
    QList<qint64> added;
    for (qint64 id : importRowIds(rows))
        if (!before.contains(id)) added << id;
    for (qint64 id : added)
        if (rows.Locate(QStringLiteral("L_DOK_READ_ID"), QVariant(id))) rows.Delete();
    if (!rows.IsEmpty()) rows.Last();
}

} // namespace

void TfmLDokMDI::connectImportCommand()
{
    EHTextFileImp1 = new TEHTextFileImp(this);
    EHTextFileImp1->setObjectName(QStringLiteral("EHTextFileImp1"));
    EHTextFileImp1->Name = QStringLiteral("EHTextFileImp1");
    EHTextFileImp1->SetAutoAnalyse(true);
    EHTextFileImp1->LTrue = QStringLiteral("+");
    connect(mnuImpordiReadTxt, &QAction::triggered, this, [this] { mnuImpordiReadTxtClick(); });
    // The menu is right whenever the user opens it, whatever changed the
    // document's state since.
    connect(Dokument1, &QMenu::aboutToShow, this, [this] { updateImportState(); });
    updateImportState();
}

void TfmLDokMDI::updateImportState()
{
    bool open = false;
    if (FDesktop && grRead && grRead->isVisibleTo(this)) {
        const int state = FDesktop->GetLDokState();
        const auto *model = dynamic_cast<warehouse::TDocGridModel *>(grRead->model());
        open = (state == 3 || state == 5) && FDesktop->quLDokRead.Active() && model && !model->readOnly();
    }
    mnuImpordiReadTxt->setEnabled(open);
}

void TfmLDokMDI::mnuImpordiReadTxtClick()
{
    if (!FDesktop) return;
    updateImportState();
    if (!mnuImpordiReadTxt->isEnabled()) return;
    const QString caption = _(QStringLiteral("Ridade import"));
    db::DataSet &rows = FDesktop->quLDokRead;

    // The columns the user could type into, in the grid's order.
    QStringList captions, fields;
    const auto *model = dynamic_cast<warehouse::TDocGridModel *>(grRead->model());
    if (!model) return;
    for (int i = 0; i < model->columns().size(); ++i) {
        const warehouse::TDocGridColumn &c = model->columns().at(i);
        if (grRead->isColumnHidden(i) || c.ReadOnly || c.FieldName.trimmed().isEmpty()) continue;
        const db::Field *field = rows.FindField(c.FieldName.trimmed());
        if (!field || field->ReadOnly || field->IsCalculated() || field->IsLookup()) continue;
        captions << c.Title;
        fields << c.FieldName.trimmed();
    }
    int artIndex = -1;
    for (int i = 0; i < fields.size() && artIndex < 0; ++i)
        if (fields.at(i).compare(QLatin1String("ART_ID"), Qt::CaseInsensitive) == 0) artIndex = i;
    const QString artCaption = artIndex >= 0 ? captions.at(artIndex) : QString();

    TEHTextFileImp &imp = *EHTextFileImp1;
    struct Closer {
        TEHTextFileImp &imp;
        ~Closer() { imp.SetIsActive(false); }
    } closer { imp };

    TdlgTxtDataImpSetup setup(this, captions, imp, caption);
    for (;;) {
        if (ui::execModal(&setup) != ui::mrOk) return;
        if (artIndex >= 0 && importColumnOf(captions, artIndex).isEmpty()) {
            const int answer = ui::messageBox(ui::mtWarning, caption,
                _(QStringLiteral("Hoiatus:")) + QLatin1Char(' ')
                    + _(QStringLiteral("Veerule '%s' vastavus määramata !"))
                          .replace(QLatin1String("%s"), artCaption)
                    + QStringLiteral("\r\n")
                    + _(QStringLiteral("Kas ikka soovite selliste andmetega jätkata?")),
                ui::mbCancel | ui::mbRetry | ui::mbIgnore, ui::mbRetry);
            if (answer == ui::mrRetry) continue;
            if (answer != ui::mrIgnore) return;
        }
        break;
    }

    TMyHourGlassSQL wait;
    QSet<qint64> before;
    int line = 0;
    try {
        // What the user was typing is saved first, as a new row of the grid
        // saves it; a refusal there is the user's row, not the import's.
        db::DataSet &head = FDesktop->quLDokHead;
        if (head.Editing()) head.Post();
        if (rows.Editing()) rows.Post();
        before = importRowIds(rows);
    } catch (...) {
        ui::showCurrentException();
        return;
    }
    QString failure;
    bool report = true;
    const QString artMissing
        = _(QStringLiteral("Ei saanud veerule '%s' väärtust !")).replace(QLatin1String("%s"), artCaption);
    try {
        // The head follows the imported rows at the filling's end, and
        // before a question shows the document; a refusal ends the filling
        // before its rows are taken back.
        warehouse::TProgramFill fill(*FDesktop);
        for (bool got = imp.FirstRow(); got; got = imp.NextRow()) {
            line = imp.LineNumber();
            rows.Append();
            for (int i = 0; i < captions.size(); ++i) {
                const QString column = importColumnOf(captions, i);
                if (column.isEmpty() || fields.at(i).isEmpty()) continue;
                db::Field *field = rows.FieldByName(fields.at(i));
                const QString text = imp.GetColTextByName(column).trimmed();
                // The text is compared with what the fields before gave it.
                FDesktop->WorkOutRow();
                if (!text.isEmpty() && text != field->Text(true)) {
                    // A rule may have saved the row already (the article's
                    // formulas do): the value then goes in as a change.
                    rows.Edit();
                    field->setText(text);
                }
                if (i != artIndex || !field->Text(true).trimmed().isEmpty()) continue;
                // An article the rule could not find refuses the line; a line
                // without one is the user's call.
                if (!text.isEmpty())
                    throw TImportRefused { artMissing + QStringLiteral(" (") + text + QLatin1Char(')') };
                FDesktop->WorkOutHead();
                const int answer = ui::messageBox(ui::mtWarning, caption,
                    _(QStringLiteral("Rida %s:")).replace(QLatin1String("%s"), QString::number(line))
                        + QLatin1Char(' ') + artMissing + QStringLiteral("\r\n")
                        + _(QStringLiteral("Kas ikka soovite selliste andmetega jätkata?")),
                    ui::mbOKCancel);
                if (answer != ui::mrOk) throw TImportRefused {};
            }
            if (rows.Editing()) rows.Post();
        }
        return;
    } catch (const TImportRefused &refused) {
        failure = refused.Reason;
        report = !refused.Reason.isEmpty();
    } catch (const std::exception &e) {
        const ui::ErrorText error = ui::exceptionText(e);
        failure = error.text.isEmpty() ? _(QStringLiteral("Tundmatu viga")) : error.text;
        report = !error.silent;
    } catch (...) {
        failure = _(QStringLiteral("Tundmatu viga"));
    }
    // The rows go back before the box, so the user sees the document as the
    // refused import left it: as it was.
    try {
        importRemoveAdded(rows, before);
    } catch (...) {
        ui::showCurrentException();
    }
    if (!report) return;
    // Before the first line nothing names a line: the file itself failed.
    const QString where = line > 0
        ? _(QStringLiteral("Rida %s:")).replace(QLatin1String("%s"), QString::number(line)) + QLatin1Char(' ')
        : QString();
    ui::messageBox(ui::mtError, caption,
        where + failure + QStringLiteral("\r\n") + _(QStringLiteral("Ühtegi rida ei imporditud.")));
}

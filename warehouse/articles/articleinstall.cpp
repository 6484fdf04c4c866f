/*
 * Connects the article register to the main window's menu commands and to the finder. Each chooser
 * registered here builds its list form, carries the call's search text into the form's fields,
 * runs the query and shows the form modally. The chosen code is the return value, an empty string
 * means that nothing was chosen, and name, unit and the like travel back in the fields of the
 * call.
 */
#include "warehouse/articles/articleinstall.h"

#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/masterdata/articleprops.h"
#include "common/registers/registerdata.h"
#include "common/shell/language.h"
#include "platform/ui/uiservice.h"
#include "warehouse/articles/articlelist.h"
#include "warehouse/articles/articleusers.h"
#include "warehouse/articles/artvartyybid.h"
#include "warehouse/finder/otsijaladu.h"
#include "warehouse/mainwin/laduframe.h"

#include <memory>

namespace warehouse
{

// The user name is trimmed and upper-cased before the comparison, so kPictureEditorUser has to be
// spelled in capitals to match.
bool IsPictureEditor()
{
    return registers::MainDataModule().UserName.trimmed().toUpper() == kPictureEditorUser;
}

namespace
{

// The finder's article list: the call's caption, base-article mode,
// recipes-only flag and read-only flag; the unit comes back in extraOut1,
// and with the call's selection every chosen row's "code=unit".
QString chooseArticle(finders::TChooserCall &call)
{
    std::unique_ptr<TfmArtiklidList> list(
        TfmListBaas::NewList<TfmArtiklidList>(nullptr, call.transaction, false, call.readOnly ? 1 : 0));
    if (call.transaction) list->SetTransaction(call.transaction);
    list->SetReadOnly(call.readOnly ? 1 : 0);
    if (!call.secondKey.isEmpty())
        list->setWindowTitle(call.secondKey);
    else if (call.readOnly)
        list->setWindowTitle(_(QStringLiteral("Artikli valik")));
    list->BaseArticleFilter = call.intKey;
    list->MultiChoice = call.selection;
    if (call.replacing) list->cbAinultRetseptid->setChecked(true);
    const QString text = call.text.trimmed();
    const bool digits
        = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
    if (!text.isEmpty()) {
        bool found = false;
        // Searches by one field. On success the text stays in the field, so the user sees what
        // found the rows; on failure the field is cleared and the active-only filter restored,
        // otherwise both would distort the next attempt.
        const auto tryIn = [&](QLineEdit *field) {
            field->setText(text);
            list->RunQuery(false);
            db::DataSet *ds = list->GetDataSet();
            if (ds && ds->Active() && !ds->IsEmpty()) return true;
            // Retried over the inactive articles too.
            if (list->OnlyActive()) {
                list->SetOnlyActive(false);
                if (!ds->IsEmpty()) return true;
                list->SetOnlyActive(true);
            }
            field->clear();
            return false;
        };
        // A text of digits is tried as a barcode, then as a code, then as a name. With byCode the
        // barcode step is skipped, and a text with letters goes to the name at once unless byCode
        // is set: "4740" runs up to three searches, "kruvi" runs one.
        if (digits && !call.byCode) found = tryIn(list->edJoonKood);
        if (!found && (digits || call.byCode)) found = tryIn(list->edKood);
        if (!found) {
            list->edNimi->setText(text);
            list->RunQuery(false);
        }
    } else {
        list->RunQuery(false);
    }
    if (ui::execModal(list.get()) != ui::mrOk) return QString();
    call.name = list->ChosenName;
    call.extraOut1 = list->ChosenUnit;
    return list->ChosenCode;
}

QString chooseArtVarTyyp(finders::TChooserCall &call)
{
    std::unique_ptr<TfmArtVarTyybid> list(
        TfmListBaas::NewList<TfmArtVarTyybid>(nullptr, call.transaction, false, call.readOnly ? 1 : 0));
    if (call.transaction) list->SetTransaction(call.transaction);
    list->SetTargetArticle(call.contextKey);
    const QString text = call.text.trimmed();
    if (!text.isEmpty()) (call.byCode ? list->edKood : list->edNimi)->setText(text);
    list->RunQuery(false);
    if (ui::execModal(list.get()) != ui::mrOk) return QString();
    call.name = list->ResultName;
    call.extraOut1 = list->ChosenUnit;
    call.extraOut2 = list->ChosenDecimals;
    call.extraOut3 = list->ChosenType;
    return list->ResultCode;
}

void openArticles(TLaduFrame &main)
{
    ShowArtiklidList(main.FReadOnly || main.FArticlesReadOnly ? 1 : 0);
}

} // namespace

void InstallArticleRegister()
{
    TLaduFrame::InstallCommand(QStringLiteral("Artiklid1Click"), &openArticles);
    TLaduFrame::InstallCommand(QStringLiteral("Artiklitelisaomadustetbid1Click"),
        [](TLaduFrame &main) { ShowArtVarTyybid(main.FReadOnly ? 1 : 0); });
    finders::InstallChooser(9, &chooseArticle);
    finders::InstallChooser(99, &chooseArtVarTyyp);
    TArticlePropsModule::SetReplacingValueChooser(
        [](int typeId, db::Transaction &transaction, QString &text) {
            // 0 stands for no value chosen: it is returned without a finder, and toInt also gives
            // 0 for an empty key.
            if (!dmOtsijaLadu) return 0;
            QString type = QString::number(typeId);
            const QString key = dmOtsijaLadu->FindArtVarVar(QString(), &transaction, QString(), &text, &type);
            return key.toInt();
        });
}

} // namespace warehouse
